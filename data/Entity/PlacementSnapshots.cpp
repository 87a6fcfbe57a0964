// The statistics snapshots: what the player snapshot and the rewarded-video counters hold, and
// the chunks they are sent in. Each chunk is a JSON object built by the writer, keyed by the
// fields' display names, so a label parses and no value is ever rewritten.
#include <array>
#include <cstdio>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"
#include "engine/core/Engine.h"
#include "engine/template/JsonWriter.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataSource::LobbyDS;
using U = PlacementUMInfoEntity;

namespace {

// Lookups run from the top and stop at the first match, so ids and labels must each stay unique. A
// row with neither a counter nor the chest flag, such as "调息聚气增加", raises `allTime` alone.
constexpr PlacementPurpose kPurposes[] = {
    {"b8c6a4f2e0d391", "角色升级突破", &U::LevelUp},
    {"b7f3a9d5e1c028", "增加体力", &U::AddPower},
    {"b5a1e9c3f7d042", "调息突破", &U::TiaoXiTuPo},
    {"b2c8e4a0f6d193", "我的目标双倍领取奖励", &U::Mytarget},
    {"b5c7e1f9a2d430", "闭关收益", &U::RetreatEarnings},
    {"b2e4d9c1a08f73", "离线收益", &U::OffLine},
    {"b4a8f0c6e2d713", "宝箱物质一", &U::BaoXiangDoublet1},
    {"b7d1c5a9e3f024", "宝箱物质二", &U::BaoXiangDoublet2},
    {"b0f6a2d8c4e197", "宝箱物质三", &U::BaoXiangDoublet3},
    {"b8e2f6a0d3c751", "宝箱物质四", &U::BaoXiangDoublet4},
    {"b3a7f1d5c9e024", "洗炼装备", &U::BaptizeEquipment},
    {"b3f9c2e81d7a40", "宝箱冷却", &U::BaoXiangTime},
    {"b1d9a3e7f5c082", "双倍收益", &U::DoubleTime},
    {"b4e0a6c2f8d137", "技能升级突破", &U::AttackUp},
    {"b6e0c4a8d2f359", "通关双倍收益", &U::WinDouble},
    {"b0d4f8a2c6e315", "调息聚气增加", nullptr},
    {"b9f5d1a7c3e046", "主角复活", &U::LeadReBirth},
    {"b9c3e7f14a2d06", "开宝箱双倍获取", nullptr, true},
    {"b1f7c3e9a5d064", "签到双倍", &U::SignInDouble},
};

// Pairs a display name with a pointer to member, so one loop can write a whole table of counters
// from whichever entity it is given.
template <class Entity>
struct Named {
  const char* name;
  int32_t Entity::*field;
};

// The counters of the two counter chunks, under their display names; "SignInDouble" has none.
constexpr Named<U> kCounterChunk0[] = {
    {"通关双倍", &U::WinDouble},         {"主角复活", &U::LeadReBirth},       {"宝箱冷却", &U::BaoXiangTime},
    {"木双倍", &U::MuBaoXiangDouble},    {"银双倍", &U::YinBaoXiangDouble},   {"金双倍", &U::JinBaoXiangDoublet},
    {"物质一", &U::BaoXiangDoublet1},    {"物质二", &U::BaoXiangDoublet2},    {"物质三", &U::BaoXiangDoublet3},
    {"物质四", &U::BaoXiangDoublet4},
};
// The name is the JSON key as sent, so changing a string here changes the data the receiver sees.
constexpr Named<U> kCounterChunk1[] = {
    {"调息突破", &U::TiaoXiTuPo},  {"增加体力", &U::AddPower},         {"闭关收益", &U::RetreatEarnings},
    {"离线收益", &U::OffLine},     {"双倍时间", &U::DoubleTime},       {"洗练", &U::BaptizeEquipment},
    {"角色升级", &U::LevelUp},     {"技能升级", &U::AttackUp},         {"SignInDouble", &U::SignInDouble},
    {"我的目标", &U::Mytarget},    {"完播次数", &U::allTime},
};

// Links the name a view passes to ShowOpenUI with the statistics event it sends and the counter it
// raises.
struct Opening {
  const char* name;
  const char* eventId;
  int32_t U::*counter;
};
// The view name and the event id often differ: "QuestView" is sent as "OpenQuest". A view without
// a row here is not tracked.
constexpr Opening kOpenings[] = {
    {"PlayerUpgradeView", "OpenPlayer_Upgrade", &U::PlayerUpgradeView},
    {"Main_SkillView", "OpenSkillUI", &U::Main_SkillView},
    {"QuestView", "OpenQuest", &U::QuestView},
    {"SignInView", "OpenSignIn", &U::SignInView},
    {"TiaoXiView", "OpenTiaoXi", &U::TiaoXiView},
    {"Main_BaoxiangView", "OpenBox", &U::Main_BaoxiangView},
    {"Main_JianghuView", "OpenJiangHu", &U::Main_JianghuView},
    {"PlayerPropertyView", "OpenPlayer_Property", &U::PlayerPropertyView},
    {"EquiptJingLianView", "OpenPlayer_JingLian", &U::EquiptJingLianView},
    {"EquiptQianHuaView", "OpenPlayer_QiangHua", &U::EquiptQianHuaView},
    {"DoubleShouYiView", "OpenDoubleTime", &U::DoubleShouYiView},
    {"BiGuanShouYiView", "OpenDazuo", &U::BiGuanShouYiView},
    {"EnterGame", "EnterGame", &U::EnterGame},
    {"OpenShiLian", "OpenShiLian", &U::OpenShiLian},
    {"OpenShouWei", "OpenShouWei", &U::OpenShouWei},
    {"OPenZhenMoTa", "OPenZhenMoTa", &U::OPenZhenMoTa},
    {"OpenGuMu", "OpenGuMu", &U::OpenGuMu},
};

// A time span as [-][d.]hh:mm:ss[.fffffff], from 100 ns ticks.
std::string FormatSpan(int64_t ticks) {
  // Example: 937,845,000,000 ticks are 93,784 whole seconds and a fraction of 5,000,000. That is
  // one day and 7,384 seconds, written as "1.02:03:04.5000000".
  std::string out;
  // A clock set back during the run gives a negative span. The sign is written once and the rest
  // works on the positive amount, as % on a negative number would give negative parts.
  if (ticks < 0) {
    out = "-";
    ticks = -ticks;
  }
  constexpr int64_t kSecond = 10000000;
  const int64_t fraction = ticks % kSecond;
  int64_t seconds = ticks / kSecond;
  // The days are split off first, so the hours below stay within 0 to 23.
  const int64_t days = seconds / 86400;
  seconds %= 86400;
  char buf[64];
  if (days > 0) out += std::to_string(days) + ".";
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  out += buf;
  // The fraction is left out when zero. Otherwise it is padded to seven digits, since 5,000 ticks
  // must read ".0005000" and not ".5000".
  if (fraction != 0) {
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
    out += buf;
  }
  return out;
}

// A chunk: the player id, then the named values.
class Chunk {
 public:
  // Opens the object and writes the id first, so every chunk can be matched to its player on its
  // own.
  explicit Chunk(const std::string& playerId) : w_(text_) {
    w_.BeginObject();
    Text("PlayerID", playerId);
  }
  // Returning the chunk itself lets the calls be chained on a temporary, which lives until the end
  // of the full expression that calls Done().
  Chunk& Text(const char* key, const std::string& v) {
    w_.Key(key);
    w_.String(v);
    return *this;
  }
  Chunk& Int(const char* key, int64_t v) {
    w_.Key(key);
    w_.Int(v);
    return *this;
  }
  // Call this once and last: it closes the object and moves the text out, which leaves nothing to
  // add to.
  std::string Done() {
    w_.EndObject();
    return std::move(text_);
  }

 private:
  // Must stay declared before `w_`: members are built in declaration order, and the writer is
  // given this string to write into.
  std::string text_;
  engine::JsonWriter w_;
};

}  // namespace

std::span<const PlacementPurpose> PlacementPurposes() { return kPurposes; }

// The pointer leads into the static table, so it stays valid for the whole run and is not the
// caller's to free.
const PlacementPurpose* FindPlacementPurpose(std::string_view placementId) {
  for (const auto& p : kPurposes)
    if (p.placementId == placementId) return &p;
  return nullptr;
}

std::string_view PlacementIdFor(std::string_view label) {
  for (const auto& p : kPurposes)
    if (p.label == label) return p.placementId;
  return kCommonPlacementId;
}

void PlacementPlayerEntity::SetPlacementId(const std::string& placementId) {
  const PlacementPurpose* p = FindPlacementPurpose(placementId);
  // An unlisted placement clears the label, so the label of an earlier video is not reported for
  // this one.
  GuangGaoDianJi = p ? std::string(p->label) : std::string();
}

void PlacementPlayerEntity::SetTargetQuest(const Framework::DataConfig::CsvQuest& quest, int32_t finishNum) {
  // Reaching the number is enough: with a goal of 10, a count of 9 gives "未完成" and 10 gives "完成".
  MuBiaoRenWu = quest.Name + (finishNum < quest.FinshNum ? "未完成" : "完成");
}

// Copies from whichever data objects exist. A missing one leaves its fields at their earlier
// values, so a snapshot can mix fresh and older data. The goal text and the clicked placement are
// not touched here; they come from SetTargetQuest and SetPlacementId.
void PlacementPlayerEntity::SetInfo() {
  LobbyDS* ds = LobbyDS::Existing();
  if (!ds) return;
  if (const PlayerEntity* p = ds->mainPlayer()) {
    WanJiaDengJi = p->lvPlayer;
    XiuWeiShengYu = p->coinMagic;
    LingYuShengYu = p->coinJade;
    TiLiShengYu = p->coinPower;
  }
  if (const SkillEntity* s = ds->skillData()) {
    // The four levels are joined behind their numerals: levels 3, 1, 0 and 2 give "一3二1三0四2".
    JiNengDengJi = "一" + std::to_string(s->skill_1) + "二" + std::to_string(s->skill_2) + "三" +
                   std::to_string(s->skill_3) + "四" + std::to_string(s->skill_4);
  }
  // Without a current level row the old progress text stays.
  if (const auto* row = UnlockTest::CurrentMainLine()) {
    // Section 2, group 3 and tower id 15 give the section name followed by ":2-3-15".
    GuanKaJinDu = row->sectionName + ":" + std::to_string(row->section) + "-" + std::to_string(row->groupTower) + "-" +
                  std::to_string(row->towerId);
  }
  if (const EquipmentComponentEntity* e = ds->MainEquipmentComponent()) {
    QiangHuaDengJi = e->QianghuaTostring();
    JingLianDengJi = e->JingLianTostring();
    XiLianDengJi = e->XilianTostring();
  }
  if (const MainQuestEntity* q = ds->mainQuest()) {
    FuBenCiShu = "试炼" + std::to_string(q->mShiXianDayTime) + "守卫" + std::to_string(q->mWanLinGuanDayTime) + "镇魔" +
                 std::to_string(q->mZhenMoTaDayTime);
    BaoXianKaQi = "木" + std::to_string(q->mMuBaoXiangDayTime) + "银" + std::to_string(q->mYinBaoXiangDayTime) + "金" +
                  std::to_string(q->mJinBaoXiangDayTime);
  }
  if (const PlacementUMInfoEntity* u = ds->umInfoEntity()) GuangGaoWanBo = u->allTime;
  if (engine::Engine* eng = engine::Engine::Current()) {
    const int64_t now = eng->clock().NowUtcMs();
    GengXinShiJian = eng->clock().FormatLocal(now);
    // Both sides are in 100 ns units. A run started 90,000 ms ago gives 900,000,000 ticks, shown
    // as "00:01:30".
    ZaiXianShiJian = FormatSpan(now * 10000 - _tiks);
  }
}

std::vector<std::string> PlacementPlayerEntity::GetJSON() {
  // Refresh before writing, or the chunks would carry the values of the previous call.
  SetInfo();
  std::vector<std::string> chunks;
  // The position in the vector matches the number at the end of the name the chunk is sent under,
  // so the order of the three must not change.
  chunks.push_back(Chunk(PlayerID)
                       .Int("玩家等级", WanJiaDengJi)
                       .Text("技能等级", JiNengDengJi)
                       .Int("修为", XiuWeiShengYu)
                       .Int("灵玉", LingYuShengYu)
                       .Int("体力", TiLiShengYu)
                       .Text("关卡进度", GuanKaJinDu)
                       .Text("强化等级", QiangHuaDengJi)
                       .Done());
  chunks.push_back(Chunk(PlayerID)
                       .Text("精炼等级", JingLianDengJi)
                       .Text("洗炼次数", XiLianDengJi)
                       .Text("目标任务", MuBiaoRenWu)
                       .Text("副本次数", FuBenCiShu)
                       .Text("宝箱开启数据", BaoXianKaQi)
                       .Done());
  chunks.push_back(Chunk(PlayerID)
                       .Text("广告点击位置", GuangGaoDianJi)
                       .Int("广告完播次数", GuangGaoWanBo)
                       .Text("上线时间", ShangXianShiJian)
                       .Text("更新时间", GengXinShiJian)
                       .Text("在线时长", ZaiXianShiJian)
                       .Done());
  return chunks;
}

void PlacementUMInfoEntity::OnAdvertisementReward(const std::string& placementId) {
  // Counted before the lookup, so a video from an unlisted placement still enters the total.
  allTime += 1;
  const PlacementPurpose* p = FindPlacementPurpose(placementId);
  if (!p) return;
  if (p->counter) this->*(p->counter) += 1;
  if (p->byChest) {
    // The order follows the chest index: 0 is wood, 1 silver and 2 gold.
    static constexpr int32_t U::*kChests[] = {&U::MuBaoXiangDouble, &U::YinBaoXiangDouble, &U::JinBaoXiangDoublet};
    LobbyDS* ds = LobbyDS::Existing();
    // Without a lobby store or its sundry data the index becomes -1, which the range check below
    // turns into no chest counter at all.
    const int index = ds && ds->mainSundry() ? ds->mainSundry()->baoxiangIndex : -1;
    if (index >= 0 && index < 3) this->*kChests[index] += 1;
  }
}

void PlacementUMInfoEntity::ShowOpenUI(const std::string& uiName) {
  for (const Opening& o : kOpenings) {
    if (uiName != o.name) continue;
    // Raised before sending, so the reported number includes this opening: the first one is sent
    // as 1. The count is kept even when there is no statistics manager.
    this->*(o.counter) += 1;
    if (auto* stats = Framework::Manager::GameStatisticsManager::Instance())
      stats->SaveOpenUITime(o.eventId, "PlayerID：" + PlayerID + " 打开次数：" + std::to_string(this->*(o.counter)));
    return;
  }
}

// Writes the counters as they stand, with no refresh. The view-opening counters are not part of
// these chunks, as ShowOpenUI reports them one by one.
std::vector<std::string> PlacementUMInfoEntity::GetJSON() const {
  std::vector<std::string> chunks;
  // The tables have 10 and 11 rows and so are different array types; viewing them as spans lets
  // one loop handle both.
  for (const auto& part : {std::span<const Named<U>>(kCounterChunk0), std::span<const Named<U>>(kCounterChunk1)}) {
    Chunk chunk(PlayerID);
    for (const auto& n : part) chunk.Int(n.name, this->*(n.field));
    chunks.push_back(chunk.Done());
  }
  return chunks;
}

std::string PurposeTagFor(std::string_view label) {
  if (auto* settings = Framework::Manager::AppSettings::Instance()) {
    // Loading comes before the lookup, so a tag from the settings can be found even when this is
    // the first use of them.
    settings->Load();
    if (const std::string* tag = settings->PurposeTag(label)) return *tag;
  }
  // A label without a tag in the settings falls back to the table, and one unknown there too gets
  // the common placement. The result is a copy, independent of the settings.
  return std::string(PlacementIdFor(label));
}

}  // namespace Game::Scripts::Entity
