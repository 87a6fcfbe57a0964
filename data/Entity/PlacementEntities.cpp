/*
 * Tells the store which fields of three entities belong to the save, and gives a new player's
 * record its starting values. Each Schema() builds its field list on the first call and returns
 * the same object from then on. The last-UI entity assigns its starting values in registerByLocal,
 * while the other two rely on their in-class initialisers. The player snapshot also stamps the
 * start of the current run after its load, and its online time is later measured from that stamp.
 */
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<PlacementLastUIEntity>& PlacementLastUIEntity::Schema() {
  using L = PlacementLastUIEntity;
  // The alias is what the field macro takes as its class, and the static keeps the returned
  // reference valid after the call.
  static const auto schema = Framework::DataSource::Persist<L>()
      GAME_FIELD(L, PlayerID) GAME_FIELD(L, LiKaUI) GAME_FIELD(L, JiaZaiUI) GAME_FIELD(L, ManHuaUI)
      GAME_FIELD(L, SelectSkill) GAME_FIELD(L, GameOver) GAME_FIELD(L, GuangKaJinDu) GAME_FIELD(L, UpgradeUI)
      GAME_FIELD(L, JingLianDengJi) GAME_FIELD(L, QiangHuaDengJi) GAME_FIELD(L, JiNengDengJi) GAME_FIELD(L, JiangHu)
      GAME_FIELD(L, QuestUI);
  return schema;
}

void PlacementLastUIEntity::registerByLocal() {
  // Clears the whole record, so a field added to the class needs a reset here as well as an entry
  // in Schema().
  PlayerID.clear();
  LiKaUI = JiaZaiUI = ManHuaUI = SelectSkill = GameOver = GuangKaJinDu = UpgradeUI = 0;
  JingLianDengJi = QiangHuaDengJi = JiNengDengJi = JiangHu = QuestUI = 0;
}

const Framework::DataSource::Persist<PlacementPlayerEntity>& PlacementPlayerEntity::Schema() {
  using P = PlacementPlayerEntity;
  // The run start `_tiks` has no entry here, because initByLocal sets it anew for each run.
  static const auto schema = Framework::DataSource::Persist<P>()
      GAME_FIELD(P, PlayerID) GAME_FIELD(P, WanJiaDengJi) GAME_FIELD(P, JiNengDengJi) GAME_FIELD(P, XiuWeiShengYu)
      GAME_FIELD(P, LingYuShengYu) GAME_FIELD(P, TiLiShengYu) GAME_FIELD(P, GuanKaJinDu)
      GAME_FIELD(P, QiangHuaDengJi) GAME_FIELD(P, JingLianDengJi) GAME_FIELD(P, XiLianDengJi)
      GAME_FIELD(P, MuBiaoRenWu) GAME_FIELD(P, FuBenCiShu) GAME_FIELD(P, BaoXianKaQi) GAME_FIELD(P, GuangGaoDianJi)
      GAME_FIELD(P, GuangGaoWanBo) GAME_FIELD(P, ShangXianShiJian) GAME_FIELD(P, GengXinShiJian)
      GAME_FIELD(P, ZaiXianShiJian);
  return schema;
}

// A new player's snapshot is the constructor's: empty texts and zeros.
void PlacementPlayerEntity::registerByLocal() {}

void PlacementPlayerEntity::initByLocal(const std::string& key) {
  // The load comes first: ShangXianShiJian is a saved field, so a later load would put the
  // previous run's time over this one.
  UnitEntity::initByLocal(key);
  if (engine::Engine* eng = engine::Engine::Current()) {
    const int64_t now = eng->clock().NowUtcMs();
    // Milliseconds to 100 ns units: 1,500 ms become 15,000,000. SetInfo subtracts this from a time
    // scaled the same way.
    _tiks = now * 10000;
    ShangXianShiJian = eng->clock().FormatLocal(now);
  }
}

const Framework::DataSource::Persist<PlacementUMInfoEntity>& PlacementUMInfoEntity::Schema() {
  using U = PlacementUMInfoEntity;
  static const auto schema = Framework::DataSource::Persist<U>()
      GAME_FIELD(U, PlayerID) GAME_FIELD(U, WinDouble) GAME_FIELD(U, LeadReBirth) GAME_FIELD(U, BaoXiangTime)
      GAME_FIELD(U, MuBaoXiangDouble) GAME_FIELD(U, YinBaoXiangDouble) GAME_FIELD(U, JinBaoXiangDoublet)
      GAME_FIELD(U, BaoXiangDoublet1) GAME_FIELD(U, BaoXiangDoublet2) GAME_FIELD(U, BaoXiangDoublet3)
      GAME_FIELD(U, BaoXiangDoublet4) GAME_FIELD(U, TiaoXiTuPo) GAME_FIELD(U, AddPower)
      GAME_FIELD(U, RetreatEarnings) GAME_FIELD(U, OffLine) GAME_FIELD(U, DoubleTime)
      GAME_FIELD(U, BaptizeEquipment) GAME_FIELD(U, LevelUp) GAME_FIELD(U, AttackUp) GAME_FIELD(U, SignInDouble)
      GAME_FIELD(U, Mytarget) GAME_FIELD(U, allTime) GAME_FIELD(U, OpenShiLian) GAME_FIELD(U, OpenShouWei)
      GAME_FIELD(U, OPenZhenMoTa) GAME_FIELD(U, OpenGuMu) GAME_FIELD(U, EnterGame) GAME_FIELD(U, Main_SkillView)
      GAME_FIELD(U, PlayerUpgradeView) GAME_FIELD(U, EquiptJingLianView) GAME_FIELD(U, EquiptQianHuaView)
      GAME_FIELD(U, PlayerPropertyView) GAME_FIELD(U, Main_JianghuView) GAME_FIELD(U, Main_BaoxiangView)
      GAME_FIELD(U, TiaoXiView) GAME_FIELD(U, QuestView) GAME_FIELD(U, SignInView) GAME_FIELD(U, DoubleShouYiView)
      GAME_FIELD(U, BiGuanShouYiView);
  return schema;
}

// A new player's counters are the constructor's zeros.
void PlacementUMInfoEntity::registerByLocal() {}

}  // namespace Game::Scripts::Entity
