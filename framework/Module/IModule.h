#pragma once
// A module of the application root, looked up by its id.
#include "framework/Module/ICom.h"

namespace Framework::IInterface {

class IModule : public ICom {};

}  // namespace Framework::IInterface
