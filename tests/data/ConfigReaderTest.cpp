/*
 * Checks that ConfigReader fills the same tables and reports the same problems whichever of its
 * parsers does the work. ReadBy turns one text into the input that leads to a chosen path, and the
 * tests other than the last loop over kPaths with new tables and a new problem list for each read.
 * The shipped document is compared with a reference read through nlohmann, while the other tests
 * use short texts whose rows or problem lines are known in advance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/RowSchema.h"

namespace {

using namespace Framework::DataConfig;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so the caller has to test for emptiness itself.
std::string ShippedText() {
  std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The plainest possible reading: a JSON model of the whole document and each row filled by name.
template <class Row>
void ReferenceRows(const nlohmann::json& doc, std::vector<Row>& rows) {
  // at() throws when the key is absent, so the shipped document must hold each table that is read
  // this way.
  for (const auto& element : doc.at(RowSchema<Row>::kTable)) {
    Row& row = rows.emplace_back();
    EXPECT_TRUE(FromJson(element, row)) << RowSchema<Row>::kTable << " #" << rows.size() - 1;
  }
}

// Every field of every row equal, by the row descriptors.
template <class Row>
void ExpectSameRows(const std::vector<Row>& read, const std::vector<Row>& reference) {
  // A fatal check, because the loop below uses positions from read to index reference. ASSERT
  // leaves only this function, so the caller still goes on to its next table.
  ASSERT_EQ(read.size(), reference.size()) << RowSchema<Row>::kTable;
  // Each descriptor holds a pointer to member in a variant, and visit compares the field with the
  // == of its own type. The first difference ends the comparison of this table.
  for (std::size_t i = 0; i < read.size(); ++i)
    for (const auto& desc : RowSchema<Row>::Fields())
      ASSERT_TRUE(std::visit([&](auto member) { return read[i].*member == reference[i].*member; }, desc.member))
          << RowSchema<Row>::kTable << " #" << i << " " << desc.name;
}

// The reader's three ways to one result: simdjson on a copy of the text, simdjson on the text
// where it lies (a string with spare capacity after it, as the asset store gives), and nlohmann
// for what simdjson refuses, reached here by a leading byte-order mark (valid for nlohmann only).
const std::string kBom = "\xEF\xBB\xBF";
enum class Path { Copied, InPlace, Nlohmann };
const Path kPaths[] = {Path::Copied, Path::InPlace, Path::Nlohmann};
const char* PathName(Path p) { return p == Path::Copied ? "copied" : p == Path::InPlace ? "in place" : "nlohmann"; }

// The argument type picks the overload: a string_view says nothing about the bytes after the text,
// while a std::string brings its spare capacity along.
bool ReadBy(Path path, const std::string& text, ConfigTables& tables, std::vector<ConfigProblem>& problems) {
  if (path == Path::Copied) return ConfigReader::Read(std::string_view(text), tables, problems);
  std::string padded;
  // Reserving first keeps room behind the text: for 100 bytes it asks for 103 + kSpareBytes, so
  // even with the three-byte mark in front at least kSpareBytes stay unused.
  padded.reserve(text.size() + kBom.size() + ConfigReader::kSpareBytes);
  if (path == Path::Nlohmann) padded = kBom;
  padded += text;
  return ConfigReader::Read(padded, tables, problems);
}

TEST(ConfigReaderTest, ShippedDocumentReadsAsAReferenceReadRowByRow) {
  const std::string text = ShippedText();
  ASSERT_FALSE(text.empty()) << "shipped configuration missing";
  const nlohmann::json doc = nlohmann::json::parse(text);
  ConfigTables reference;
  ForEachTable([&](auto& rows) { ReferenceRows(doc, rows); }, reference);
  for (Path path : kPaths) {
    SCOPED_TRACE(PathName(path));
    ConfigTables tables;
    std::vector<ConfigProblem> problems;
    // The message is evaluated only when the check fails, so front() is not called on the empty
    // list of a good read.
    ASSERT_TRUE(ReadBy(path, text, tables, problems)) << problems.front().ToLine();
    ForEachTable([](const auto& read, const auto& ref) { ExpectSameRows(read, ref); }, tables, reference);
  }
}

struct ReadCase {
  const char* name;
  std::string text;
  // Within a row the lines are sorted by field name. Tables do not follow the text either:
  // BoolAndTextKeys has itemList first in its document, yet levelList is expected first.
  std::vector<std::string> problems;  // every problem line, in order
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ConfigReaderCaseTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigReaderCaseTest, ReportsEveryProblemOnEveryPath) {
  const ReadCase& c = GetParam();
  for (Path path : kPaths) {
    ConfigTables tables;
    std::vector<ConfigProblem> problems;
    const bool ok = ReadBy(path, c.text, tables, problems);
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.ToLine());
    // The lists are compared whole, so an extra, missing or misplaced line fails as well as a
    // wrong one.
    EXPECT_EQ(lines, c.problems) << PathName(path);
    EXPECT_EQ(ok, lines.empty()) << PathName(path);
  }
}

// A row is named by its key if that could be read, otherwise by its index: a numeric lv gives
// levelList[#0], while lv "6" gives levelList[6]. Integer fields take -2147483648 to 2147483647
// written without fraction or exponent, so 1.0 and 1e2 are refused just like 2147483648, one above
// the top. Of a repeated field the last value counts: "x" then 3 is no problem, 1 then "y" is one.
// Case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigReaderCaseTest,
    ::testing::Values(
        ReadCase{"Clean", R"({"itemList": [{"itemId": 1, "itemLv": -0}], "towerList": null, "other": 5})", {}},
        ReadCase{"TopLevelArray", R"([{"itemList": []}])", {"document: must be a JSON object of tables, found array"}},
        ReadCase{"TopLevelString", R"("itemList")", {"document: must be a JSON object of tables, found string"}},
        ReadCase{"TableNotArray", R"({"towerList": {"towerId": 1}, "skillList": 3})",
                 {"towerList: table must be an array of row objects, found object",
                  "skillList: table must be an array of row objects, found number"}},
        ReadCase{"RowsNotObjects", R"({"itemList": [{"itemId": 1}, 5, null, [], "x", true]})",
                 {"itemList[#1]: row must be an object, found number", "itemList[#2]: row must be an object, found null",
                  "itemList[#3]: row must be an object, found array", "itemList[#4]: row must be an object, found string",
                  "itemList[#5]: row must be an object, found boolean"}},
        ReadCase{"WrongTypesInNameOrder",
                 R"({"skillList": [{"skillId": 11001, "nameSkill": 1, "cdSkill": "5", "buffId": true, "lv": {}}]})",
                 {"skillList[11001].buffId: must be a 32-bit integer, found boolean",
                  "skillList[11001].cdSkill: must be a 32-bit integer, found string",
                  "skillList[11001].lv: must be a 32-bit integer, found object",
                  "skillList[11001].nameSkill: must be a string, found number"}},
        ReadCase{"FloatsAreNotIntegers", R"({"dropList": [{"dropId": 1, "count": 1.0, "prob0": 1e2, "dropNum": -2.5}]})",
                 {"dropList[1].count: must be a 32-bit integer, found number",
                  "dropList[1].dropNum: must be a 32-bit integer, found number",
                  "dropList[1].prob0: must be a 32-bit integer, found number"}},
        ReadCase{"IntegersBeyond32Bits",
                 R"({"dropList": [{"dropId": 2, "count": 2147483648, "prob0": -2147483649, "dropNum": 18446744073709551615}]})",
                 {"dropList[2].count: must be a 32-bit integer, found number",
                  "dropList[2].dropNum: must be a 32-bit integer, found number",
                  "dropList[2].prob0: must be a 32-bit integer, found number"}},
        // simdjson cannot hold these at all; they are still valid JSON and read as before.
        ReadCase{"IntegersBeyond64Bits",
                 R"({"dropList": [{"dropId": 3, "count": 123456789012345678901234567890, "probArgs": [-99999999999999999999]}]})",
                 {"dropList[3].count: must be a 32-bit integer, found number",
                  "dropList[3].probArgs: must be an array of 32-bit integers, found array"}},
        ReadCase{"BadListElements",
                 R"({"wizardList": [{"wizardId": 7, "skillList": [1, "2"], "dorpId": [1.5], "stateEffect": 4}]})",
                 {"wizardList[7].dorpId: must be an array of 32-bit integers, found array",
                  "wizardList[7].skillList: must be an array of 32-bit integers, found array",
                  "wizardList[7].stateEffect: must be an array of 32-bit integers, found number"}},
        ReadCase{"BoolAndTextKeys", R"({"itemList": [{"isBag": 1}], "levelList": [{"lv": 5}, {"lv": "6", "exp": "x"}]})",
                 {"levelList[#0].lv: must be a string, found number", "levelList[6].exp: must be a 32-bit integer, found string",
                  "itemList[#0].isBag: must be true or false, found number"}},
        ReadCase{"RepeatedFieldTakesItsLastValue",
                 R"({"itemList": [{"itemId": 4, "itemLv": "x", "itemLv": 3, "itemType": 1, "itemType": "y"}]})",
                 {"itemList[4].itemType: must be a 32-bit integer, found string"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigReaderTest, RangeEdgesAndRepeatedKeysKeepTheirValues) {
  for (Path path : kPaths) {
    SCOPED_TRACE(PathName(path));
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    ASSERT_TRUE(ReadBy(path, R"({
      "dropList": [{"dropId": 2147483647, "count": -2147483648, "probArgs": [0, -0, 7]}],
      "itemList": [{"itemId": 5, "itemLv": 3, "itemLv": null, "itemName": "甲", "itemName": "乙\u0000丙", "isBag": true}],
      "levelList": [{"lv": "1"}],
      "levelList": [{"lv": "2"}, {"lv": "3"}]
    })", t, problems)) << problems.front().ToLine();
    ASSERT_EQ(t.dropList.size(), 1u);
    EXPECT_EQ(t.dropList[0].dropId, 2147483647);
    EXPECT_EQ(t.dropList[0].count, -2147483648);
    EXPECT_EQ(t.dropList[0].probArgs, (std::vector<int>{0, 0, 7}));
    ASSERT_EQ(t.itemList.size(), 1u);
    EXPECT_EQ(t.itemList[0].itemLv, 0);  // the later null leaves the default
    EXPECT_EQ(t.itemList[0].itemName, std::string("乙\0丙", 7));
    EXPECT_TRUE(t.itemList[0].isBag);
    // Two rows, not three: the second levelList replaces the single row of the first instead of
    // adding to it.
    ASSERT_EQ(t.levelList.size(), 2u);  // the later table of a repeated key
    EXPECT_EQ(t.levelList[0].lv, "2");
  }
}

TEST(ConfigReaderTest, NestingDeeperThanSimdjsonTakesStillReads) {
  // 3000 open brackets exceed simdjson's default depth limit of 1024, so the two simdjson paths
  // need nlohmann here as well.
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  for (Path path : kPaths) {
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    // The deep value sits once under a top-level key that is no table and once inside a row, so it
    // has to be skipped at both levels without costing the row its buffId.
    EXPECT_TRUE(ReadBy(path, R"({"notes": )" + deep + R"(, "buffList": [{"buffId": 9, "extra": )" + deep + "}]}", t, problems))
        << PathName(path);
    ASSERT_EQ(t.buffList.size(), 1u) << PathName(path);
    EXPECT_EQ(t.buffList[0].buffId, 9);
  }
}

TEST(ConfigReaderTest, TextThatIsNotJsonIsOneProblemWithItsPlace) {
  // The texts fail in different ways: nothing at all, only spaces, an end inside a row, a trailing
  // comma, content after the document, bytes that are not valid UTF-8, and a lone low surrogate.
  for (const char* text : {"", "   ", R"({"itemList": [ {"itemId": 1 )", R"({"itemList": [1,]})", "{} x", "\"\xC0\x80\"",
                           R"({"a": "\udc00"})"}) {
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    EXPECT_FALSE(ConfigReader::Read(std::string_view(text), t, problems)) << text;
    ASSERT_EQ(problems.size(), 1u) << text;
    EXPECT_EQ(problems[0].ToLine().rfind("document: not valid JSON: ", 0), 0u) << problems[0].ToLine();
    EXPECT_NE(problems[0].message.find("line 1, column"), std::string::npos) << problems[0].message;
  }
  // A number beyond a double's range is refused with a message and its place, not an exception,
  // from either entry point (a padded text is read by simdjson first).
  for (const char* text : {"{\"dropList\": [{\"dropId\": 1e400}]}", "{\n\"dropList\": [\n  {\"count\": -1e400}]}"}) {
    for (bool padded : {false, true}) {
      ConfigTables t;
      std::vector<ConfigProblem> problems;
      std::string owned(text);
      owned.reserve(owned.size() + ConfigReader::kSpareBytes);
      EXPECT_FALSE(padded ? ConfigReader::Read(owned, t, problems) : ConfigReader::Read(std::string_view(text), t, problems));
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].ToLine().find("not valid JSON"), std::string::npos);
      EXPECT_NE(problems[0].message.find("1e400"), std::string::npos) << problems[0].message;
      // The second character tells the texts apart: a line break in one, a quote in the other.
      // Column 30 is the last digit of 1e400, which takes up columns 26 to 30 of the one-line
      // text.
      const char* place = text[1] == '\n' ? "at line 3, column" : "at line 1, column 30";
      EXPECT_NE(problems[0].message.find(place), std::string::npos) << problems[0].message;
    }
  }
}

}  // namespace
