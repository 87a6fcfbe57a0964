// The saved text of each entity: base fields first, then the entity's own fields in declaration
// order under their exact names.
#include <nlohmann/json.hpp>

#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/template/ValueCodec.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

// The ordered_json type keeps keys as they stand in the text. Plain nlohmann::json sorts them by
// name, which would hide a wrong field order. Only the top level is listed.
std::vector<std::string> KeysOf(const std::string& text) {
  std::vector<std::string> keys;
  const auto parsed = nlohmann::ordered_json::parse(text);
  for (const auto& item : parsed.items()) keys.push_back(item.key());
  return keys;
}

// Turns a spaced list of names into the expected key list, led by the two base fields that every
// entity saves first. The space added to the input flushes the last word, which would otherwise be
// lost.
std::vector<std::string> Split(const std::string& spaced) {
  std::vector<std::string> out{"unitName", "saveAuto"};
  std::string word;
  for (char c : spaced + " ") {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

class EntityShapeTest : public pdtest::PlayerDataTest {};

TEST_F(EntityShapeTest, EveryEntitySavesItsFieldsInDeclarationOrder) {
  // Looked up by unitName, so the order of the entries here is free; the order of the names inside
  // each string is what the test checks. A field that is added, renamed or moved in an entity
  // needs the same change here.
  const std::map<std::string, std::string> expected = {
      {"PlayerMain",
       "playerId lvPlayer lvExp coinMagic coinJade coinPower coinSkill lvTowerMain dailyCheck dailyMagic chestKey "
       "wizardIdForLv timeCreate timeDownLine timeOnLine maxCutCoinMagic maxCutCoinJade maxGetCoinMagic "
       "maxGetCoinJade playerName isShock redTip_player needVitality leveId YinDaoNum CanTip_js isVct vct_list "
       "vct_signIn vct_quest MusicVolume SoundVolume"},
      {"PlayerSkill",
       "MCurrentLeadSkillType mSkillTypeInfo mOfflineStartTime mPlayerPowerTime mPlayerDaZuoTime mPlayerDoubleTime "
       "mDoubleEarningsTime maxDayKillNum maxAllKillNum maxUpgradeTime maxSkillLv skill_1 skill_2 skill_3 skill_4 "
       "redTip_skill CanTip_sf currentDay AutoMake"},
      {"PlayerEquip", "m_playerEquiptList QiangHuaLv JingLianLv XiLianNum redTip_qh redTip_jl CanTip_qh CanTip_jl CanTip_xl"},
      {"PlayerBag", "sortItem m_allItemList m_maxCount lanIsOn ziIsOn chengIsOn maxGetOrangeEquipt maxDecompositionEquipment"},
      {"PlayerMainWar", "m_ectypeWarInfoList"},
      {"PlayerEquipComp",
       "qianghuaWuQi qianghuaTouKui qianghuaXiongJia qianghuaYaoDai qianghuaHuShou qianghuaXueZi xilianWuQi "
       "xilianTouKui xilianXiongJia xilianYaoDai xilianHuShou xilianXueZi jinglianWuQi jinglianTouKui "
       "jinglianXiongJia jinglianYaoDai jinglianHuShou jinglianXueZi csvWuQi csvTouKui csvXiongJia csvYaoDai "
       "csvHuShou csvXueZi"},
      {"PlayerSundry",
       "canUseTimeShiLian canUseTimeShouWei canUseTimeGuMu canUseTimeZhenMoTa timeMuBaoXiang timeYinBaoXiang "
       "timeJinBaoXiang maxContinuousHurt timePlayerUpgradeTime addPlayerPowerTime nNeedTupo nMaxZhonMoLevel "
       "maxOpenBoxMu maxOpenBoxYin maxOpenBoxJin redTip_bx CanTip_bx CanTip_jh maxDH_1 maxDH_2 maxDH_3 maxDH_4 mDay "
       "baoxiangIndex rewardList_bx isFuBenGame"},
      {"SignInNum", "signInNum CanTip_qd isAward continuousLoginNums"},
      {"MainQuest",
       "mDailyQuestList mAchievementList myTargetList myTargetFinishNum mDay mPalyerUpgradeTime mZhuXianDayTime "
       "mMuBaoXiangDayTime mYinBaoXiangDayTime mJinBaoXiangDayTime mShiXianDayTime mWanLinGuanDayTime "
       "mZhenMoTaDayTime mWatchPlayTime mWatchPlayNum mAllEquiptUpgradeTime mEquiptUpgradeTime mAllEquiptXiLianTime "
       "mAllEquiptJingLianTime mEquiptJingLianTime maxFinishQuestNums CanTip_rw wuqi_qhNum yifu_qhNum toukui_qhNum "
       "hushou_qhNum jiezhi_qhNum xiezi_qhNum wuqi_jlNum yifu_jlNum toukui_jlNum hushou_jlNum jiezhi_jlNum "
       "xiezi_jlNum wuqi_xlNum yifu_xlNum toukui_xlNum hushou_xlNum jiezhi_xlNum xiezi_xlNum juqiNum zhuxianNum "
       "shilianNum gumuNum wanlingguanNum zhenmotaNum kaibaoxiang_mu kaibaoxiang_yin kaibaoxiang_jin kanshipin "
       "isClear time_tiaoxi time_zhuangbei time_qianghua time_jinglina time_xilian fuzhouNum"},
      {"tiaoxi", "tiaoxiList coolingTime"},
      {"FunctionOpen",
       "Function_Skill2 Function_Skill3 Function_Skill4 Function_Shop Function_LoginGame Function_Forge "
       "Function_Missions Function_Refine Function_Clear Function_FuBen1 Function_FuBen2 Function_FuBen3 "
       "Function_FuBen4 Function_ShenFa Function_Role Function_JiangHu functionLists isOPenAll"},
      {"PlacementLastUIEntity",
       "PlayerID LiKaUI JiaZaiUI ManHuaUI SelectSkill GameOver GuangKaJinDu UpgradeUI JingLianDengJi QiangHuaDengJi "
       "JiNengDengJi JiangHu QuestUI"},
      {"PlacementPlayerEntity",
       "PlayerID WanJiaDengJi JiNengDengJi XiuWeiShengYu LingYuShengYu TiLiShengYu GuanKaJinDu QiangHuaDengJi "
       "JingLianDengJi XiLianDengJi MuBiaoRenWu FuBenCiShu BaoXianKaQi GuangGaoDianJi GuangGaoWanBo "
       "ShangXianShiJian GengXinShiJian ZaiXianShiJian"},
      {"PlacementUMInfoEntity",
       "PlayerID WinDouble LeadReBirth BaoXiangTime MuBaoXiangDouble YinBaoXiangDouble JinBaoXiangDoublet "
       "BaoXiangDoublet1 BaoXiangDoublet2 BaoXiangDoublet3 BaoXiangDoublet4 TiaoXiTuPo AddPower RetreatEarnings "
       "OffLine DoubleTime BaptizeEquipment LevelUp AttackUp SignInDouble Mytarget allTime OpenShiLian OpenShouWei "
       "OPenZhenMoTa OpenGuMu EnterGame Main_SkillView PlayerUpgradeView EquiptJingLianView EquiptQianHuaView "
       "PlayerPropertyView Main_JianghuView Main_BaoxiangView TiaoXiView QuestView SignInView DoubleShouYiView "
       "BiGuanShouYiView"},
  };
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  for (auto* unit : ds->SaveOrder()) {
    SCOPED_TRACE(unit->unitName);
    // Stops on a unit without an entry, before at() below would throw for it.
    ASSERT_TRUE(expected.count(unit->unitName));
    // Comparing whole vectors catches a missing, extra, renamed or misplaced field in one check.
    EXPECT_EQ(KeysOf(unit->getJsonS()), Split(expected.at(unit->unitName)));
  }
}

TEST_F(EntityShapeTest, NestedRecordsAndRowsAreSavedWhole) {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  // Records are picked by their position in SaveOrder: 0 is the player, 1 the skills, 2 the
  // equipment, 4 the slot components, 7 the quests, 8 the tiaoxi list and 9 the war list. Changing
  // the save order means changing these indexes.
  const auto skill = nlohmann::ordered_json::parse(ds->SaveOrder()[1]->getJsonS());
  const auto& school = skill["mSkillTypeInfo"][0];
  EXPECT_EQ(KeysOf(school.dump()), (std::vector<std::string>{"mLeadSkillType", "mActiveSkillLists", "mIntervalTime"}));
  EXPECT_EQ(school["mIntervalTime"], 90000);
  // Comparing the dumped text pins the key order and the value types as well, for example
  // nNeedTupo as false and not 0.
  EXPECT_EQ(school["mActiveSkillLists"][0].dump(),
            R"({"mSkillID":11010,"mSkillIndex":0,"mCsvSkillID":11010,"mNextCsvSkillID":11011,)"
            R"("mSkillIconName":"skill_1_0","skillUpgradeTime":0,"nNeedTupo":false})");
  const auto comp = nlohmann::ordered_json::parse(ds->SaveOrder()[4]->getJsonS());
  // All twelve flags are written, including the eleven that are off, so a reader never has to
  // assume a default.
  EXPECT_EQ(comp["csvXiongJia"].dump(),
            R"({"hpTop":false,"defenIgnore":false,"goldMore":false,"attackIgnore":false,"attackTwo":false,)"
            R"("attackHpMore":false,"attackLearn":false,"attackMore":false,"attackSpeed":false,"hpGet":false,)"
            R"("attackThree":false,"defenSuccess":true})");
  const auto war = nlohmann::ordered_json::parse(ds->SaveOrder()[9]->getJsonS());
  ASSERT_EQ(war["m_ectypeWarInfoList"].size(), 4u);  // types 3, 2, 5, 4 in order of first row
  EXPECT_EQ(war["m_ectypeWarInfoList"][0]["towerType"], 3);
  // The configuration row is saved inside the progress entry as a nested object, not just as an
  // id.
  EXPECT_EQ(war["m_ectypeWarInfoList"][0]["mEctypeInfoList"][0]["mCsvItem"]["dailyNum"], 3);
  const auto tiaoxi = nlohmann::ordered_json::parse(ds->SaveOrder()[8]->getJsonS());
  ASSERT_EQ(tiaoxi["tiaoxiList"].size(), 1u);
  EXPECT_EQ(tiaoxi["tiaoxiList"][0]["maxCount"], 2);
  EXPECT_EQ(tiaoxi["tiaoxiList"][0]["mNextCsvTiaoxi"]["neigongupId"], 102);
  const auto quests = nlohmann::ordered_json::parse(ds->SaveOrder()[7]->getJsonS());
  EXPECT_EQ(quests["mDailyQuestList"].size(), 1u);
  EXPECT_EQ(quests["mAchievementList"].size(), 1u);
  EXPECT_EQ(quests["myTargetList"][0]["questId"], 3);
  EXPECT_EQ(quests["wuqi_jlNum"], 1);
  const auto player = nlohmann::ordered_json::parse(ds->SaveOrder()[0]->getJsonS());
  // Whole-number floats keep their ".0", so they read back as floats and not as integers.
  EXPECT_EQ(player["vct_signIn"].dump(), R"({"x":0.0,"y":0.0,"z":0.0})");
  // Casting 0.8f straight to double would print 0.800000011920929.
  EXPECT_EQ(player["MusicVolume"].dump(), "0.8");  // shortest form of the float
  EXPECT_EQ(player["SoundVolume"].dump(), "1.0");
  const auto equip = nlohmann::ordered_json::parse(ds->SaveOrder()[2]->getJsonS());
  // Empty slots are saved as null, so the list keeps its six positions.
  EXPECT_EQ(equip["m_playerEquiptList"].dump(), "[null,null,null,null,null,null]");
}

// Values chosen for how they print: escapes, control characters, code points of four bytes,
// and floats whose printed digits are not their shortest ones.
const std::vector<std::string> kTexts = {"引号\"与\\反斜杠", "tab\tline\nreturn\rbs\bff\f", std::string("\x01\x1f\x7f", 3),
                                         "\U0001F600 表情", ""};
// Among these are the largest finite float, the smallest subnormal one and 2^24, after which a
// float can no longer hold every whole number.
const float kFloats[] = {-0.021805685f, 1e20f, 1.5e-5f, 3.4028235e38f, 1e-45f, 0.1f, 16777216.0f, 1e15f, 123456.79f};

// Fills every text, float, flag and list of a saved document with other values of the same type.
void Fill(nlohmann::ordered_json& j, int& n) {
  // Integers and nulls match none of the branches and stay as they are. The counter n runs on
  // through the whole walk, so neighbouring values get different replacements.
  if (j.is_string()) {
    // With five texts, the sixth replacement starts again at the first.
    j = kTexts[static_cast<size_t>(n++) % kTexts.size()];
  } else if (j.is_number_float()) {
    // The document stores doubles, so the float passes through the codec's Widen. A plain cast of
    // 0.1f would dump as 0.10000000149011612 and not as 0.1.
    j = engine::Codec<float>::Widen(kFloats[static_cast<size_t>(n++) % std::size(kFloats)]);
  } else if (j.is_boolean()) {
    j = !j.get<bool>();
  } else if (j.is_array()) {
    for (auto& e : j) Fill(e, n);
    // A copy of the filled first element makes the list one longer, so loading must also cope with
    // a changed length. An empty list has no element to copy and stays empty.
    if (!j.empty()) j.push_back(j[0]);
  } else if (j.is_object()) {
    // The name identifies the record, so it must survive the filling.
    for (auto& [key, value] : j.items())
      if (key != "unitName") Fill(value, n);
  }
}

TEST_F(EntityShapeTest, TheWriterPrintsEveryEntityAsNlohmannDumpsIt) {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  // First-run defaults.
  for (auto* unit : ds->SaveOrder()) {
    SCOPED_TRACE(unit->unitName);
    const std::string text = unit->getJsonS();
    // Parsing and dumping again gives nlohmann's own form, so any difference in spacing, escapes
    // or number digits shows up as a text mismatch.
    EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump());
  }

  // Filled in: a worn sword, a bag and every value of every entity changed, stored, loaded again.
  const auto* sword = Framework::DataConfig::DataManager::Instance()->GetItemById(2001);
  ASSERT_TRUE(sword);
  // Fresh slots are null and Fill skips nulls. Without a real item here, the nested item fields
  // would never be written with changed values.
  ds->MainEquipment()->m_playerEquiptList[0] = *sword;
  ds->mainBag()->m_allItemList.push_back(*sword);
  // The list needs elements before Fill can reach any coordinates, since it does not grow an empty
  // list.
  ds->mainPlayer()->vct_list = {{1.5f, -2, 0.3f}, {1e20f, 0, -0.0f}};
  std::map<std::string, std::string> stored;
  int n = 0;
  for (auto* unit : ds->SaveOrder()) {
    // The counter is shared by all units, so the rotation of texts and floats carries on from one
    // record to the next.
    auto doc = nlohmann::ordered_json::parse(unit->getJsonS());
    Fill(doc, n);
    stored[unit->unitName] = doc.dump();
  }
  Restart();
  auto* settings = Framework::DataSource::SettingManager::Instance();
  // The texts must be in the store before InIt below, because that is the call that loads them.
  for (const auto& [key, text] : stored) ASSERT_TRUE(settings->SetString(key, text));
  engine::LogCapture log;
  ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  EXPECT_FALSE(log.ContainsError("cannot be read")) << "a filled-in text was refused";
  // The name gets the first text because n is a multiple of five when Fill reaches playerName.
  // Adding or removing a text or float field ahead of it in PlayerMain shifts the rotation and
  // changes the expected value.
  EXPECT_EQ(ds->mainPlayer()->playerName, kTexts[0]) << "the filled-in texts were not loaded";
  // What loading itself changes: the stamps of this run's start, the six equipment slots and the
  // unlock rules, which come from the configuration.
  const std::map<std::string, std::string> setByLoad = {
      {"PlayerMain", "timeOnLine"}, {"PlacementPlayerEntity", "ShangXianShiJian"}, {"PlayerEquip", "m_playerEquiptList"},
      {"FunctionOpen", "functionLists"}};
  for (auto* unit : ds->SaveOrder()) {
    SCOPED_TRACE(unit->unitName);
    const std::string text = unit->getJsonS();
    auto expected = nlohmann::ordered_json::parse(stored.at(unit->unitName));
    // Only the one listed field is taken from the actual text; every other field of the record
    // must still match what was stored. A new field that loading overwrites needs an entry in the
    // map.
    if (auto it = setByLoad.find(unit->unitName); it != setByLoad.end())
      expected[it->second] = nlohmann::ordered_json::parse(text)[it->second];
    EXPECT_EQ(text, expected.dump());
  }
}

TEST_F(EntityShapeTest, TextThatIsNotUtf8IsSavedWithReplacementCharactersAndReportedOnce) {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  auto* player = ds->mainPlayer();
  // 0xFF can never occur in UTF-8, and E6 97 opens a three-byte character whose last byte is
  // missing. The three bytes become two replacement characters, one for the bad byte and one for
  // the cut-off sequence, each written as EF BF BD.
  player->playerName = "名\xFF\xE6\x97";  // a bad byte, then a cut-off character
  engine::LogCapture log;
  // Bad text must not make the save fail, or the rest of the player's progress would be lost with
  // it.
  ASSERT_TRUE(player->saveToLocal());
  const std::string saved = Framework::DataSource::SettingManager::Instance()->GetString("PlayerMain", "");
  EXPECT_NE(saved.find("\"playerName\":\"名\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << saved;
  // Changes the record between the saves while the bad name stays, so the second save meets the
  // same bytes again and must not report them a second time.
  player->AddCoinJade(1);
  ASSERT_TRUE(player->saveToLocal());
  size_t reports = 0;
  for (const auto& line : log.lines()) reports += line.text.find("not valid UTF-8") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1u);
  EXPECT_TRUE(log.ContainsError("Saved data \"PlayerMain\" holds text that is not valid UTF-8"));

  // The saved text reads back, with the replacement characters in the name.
  Restart();
  ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  // The loss is permanent: the original bytes are gone after the round trip, but the name is now
  // valid text.
  EXPECT_EQ(ds->mainPlayer()->playerName, "名\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
