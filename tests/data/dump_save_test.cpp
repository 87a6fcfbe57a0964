/*
 * Checks the text DumpSave writes for a preference store: one line for each key, with a tab before
 * the value.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/DataSource/DumpSave.h"

namespace {

TEST(DumpSave, PrintsEveryKeyOnItsOwnLineInKeyOrder) {
  auto store = engine::OpenMemoryPreferences();
  store->SetString("PlayerMain", R"({"unitName":"PlayerMain","coinJade":5})");
  store->SetInt("continuousLoginNum", 3);
  store->SetFloat("MusicVolume", 0.5f);
  // A line break inside a value must come out as a backslash and n, or the entry would spread over
  // two lines.
  store->SetString("note", "two\nlines");
  std::ostringstream out;
  EXPECT_EQ(Framework::DataSource::DumpSave(*store, out), 0);
  // Capitals sort before small letters.
  EXPECT_EQ(out.str(),
            "MusicVolume\t0.5\n"
            "PlayerMain\t{\"unitName\":\"PlayerMain\",\"coinJade\":5}\n"
            "continuousLoginNum\t3\n"
            "note\ttwo\\nlines\n");
}

TEST(DumpSave, EmptyStorePrintsNothing) {
  auto store = engine::OpenMemoryPreferences();
  std::ostringstream out;
  EXPECT_EQ(Framework::DataSource::DumpSave(*store, out), 0);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
