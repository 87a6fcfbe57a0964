#include "engine/Engine.h"
int main() {
  engine::Engine e;
  e.Step(600);
  e.Quit();
  return 0;
}
