// The walkable grid and the path follower: paths around walls, through an open door and never
// through a shut one (seen after a rescan), no corner cut, the unreachable goal, and a follower
// that arrives, searches again on a rescanned graph and walks straight where no path is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

class NavTest : public ::testing::Test {
 protected:
  NavTest() : eng(EngineOptions{0.02, 1}) {}

  BoxCollider* Wall(const char* name, Vector3 at, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->center = {0, 1, 0};
    return box;
  }
  // An area of 18 x 24 units around the origin, walls along its middle (z = 0) with a gap of
  // 4 units at x -2..2 that a door of its own may fill.
  void SplitArea(bool withDoor) {
    Wall("Left", {-5.5f, 0, 0}, {7, 2, 0.5f});
    Wall("Right", {5.5f, 0, 0}, {7, 2, 0.5f});
    if (withDoor) door = Wall("Door", {0, 0, 0}, {4, 2, 0.5f});
    Pathfinder::Of(eng).SetBounds({0, 0, 0}, {18, 4, 24});
  }
  // True when every leg of the path (from `from`) keeps clear of the walls by the walker's radius.
  bool PathClear(const NavGrid& grid, Vector3 from, const std::vector<Vector3>& path) {
    for (const Vector3& to : path) {
      for (int i = 0; i <= 100; ++i)
        if (!grid.Walkable(from + (to - from) * (static_cast<float>(i) / 100.0f))) return false;
      from = to;
    }
    return true;
  }

  Engine eng;
  BoxCollider* door = nullptr;
  std::vector<Vector3> path;
};

TEST_F(NavTest, PathsGoThroughTheGapOrTheOpenDoorAndNeverThroughAShutOne) {
  struct Case {
    const char* name;
    bool doorEnabled;
    bool doorIsTrigger;  // an open door is a trigger the lead walks through
    NavGrid::PathResult result;
  };
  SplitArea(true);
  Pathfinder& finder = Pathfinder::Of(eng);
  for (const Case& c : {Case{"gap", false, false, NavGrid::PathResult::Found},
                        Case{"open door", true, true, NavGrid::PathResult::Found},
                        Case{"shut door", true, false, NavGrid::PathResult::Unreachable}}) {
    SCOPED_TRACE(c.name);
    door->SetEnabled(c.doorEnabled);
    door->isTrigger = c.doorIsTrigger;
    finder.Scan();
    const Vector3 from{-6, 0, -8}, to{6, 0, 8};
    ASSERT_EQ(finder.graph().FindPath(from, to, path), c.result);
    if (c.result != NavGrid::PathResult::Found) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    EXPECT_EQ(path.back(), to);
    EXPECT_TRUE(PathClear(finder.graph(), from, path));
    // Around the wall through the gap: one leg crosses z = 0 inside it.
    bool throughGap = false;
    Vector3 prev = from;
    for (const Vector3& p : path) {
      if ((prev.z < 0) != (p.z < 0)) {
        const float x = prev.x + (p.x - prev.x) * (0 - prev.z) / (p.z - prev.z);
        throughGap = throughGap || (x > -1.5f && x < 1.5f);
      }
      prev = p;
    }
    EXPECT_TRUE(throughGap);
    // Smoothed: a handful of turns, not one waypoint per cell.
    EXPECT_LE(path.size(), 4u);
  }
}

TEST_F(NavTest, ADoorOpenedOrShutIsSeenOnlyAfterARescan) {
  SplitArea(true);
  Pathfinder& finder = Pathfinder::Of(eng);
  finder.Scan();
  const Vector3 from{0, 0, -8}, to{0, 0, 8};
  EXPECT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Unreachable);
  door->isTrigger = true;  // opened
  EXPECT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Unreachable) << "the old scan stands";
  finder.Scan();
  ASSERT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Found);
  EXPECT_EQ(path.size(), 1u) << "straight through the door";
  door->isTrigger = false;  // shut again
  finder.Scan();
  EXPECT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Unreachable);
  door->SetEnabled(false);  // a door taken away entirely
  finder.Scan();
  EXPECT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Found);
}

TEST_F(NavTest, WallsBlockByTheWalkersRadiusAndDiagonalsNeverCutACorner) {
  // Two blocks touching at a corner leave a diagonal slit a point could slip through.
  Wall("A", {-1, 0, -1}, {2, 2, 2});
  Wall("B", {1, 0, 1}, {2, 2, 2});
  Pathfinder& finder = Pathfinder::Of(eng);
  finder.SetBounds({0, 0, 0}, {10, 4, 10});
  finder.Scan();
  const NavGrid& grid = finder.graph();
  EXPECT_FALSE(grid.Walkable({-1, 0, -1}));
  EXPECT_FALSE(grid.Walkable({-1, 0, 0.3f})) << "within the radius of the block's side";
  EXPECT_TRUE(grid.Walkable({-1, 0, 0.8f}));
  const Vector3 from{2, 0, -2}, to{-2, 0, 2};
  ASSERT_EQ(finder.graph().FindPath(from, to, path), NavGrid::PathResult::Found);
  EXPECT_TRUE(PathClear(grid, from, path));
  EXPECT_GE(path.size(), 2u) << "it goes round a block";
}

TEST_F(NavTest, AGoalOnAWallOrOutsideTheBoundsMovesToTheNearestFreeCell) {
  SplitArea(false);
  Pathfinder& finder = Pathfinder::Of(eng);
  finder.Scan();
  for (const Vector3 goal : {Vector3{5, 0, 0}, Vector3{0, 0, 40}}) {
    ASSERT_EQ(finder.graph().FindPath({0, 0, -8}, goal, path), NavGrid::PathResult::Found);
    EXPECT_TRUE(finder.graph().Walkable(path.back()));
    EXPECT_LT(std::abs(path.back().x - goal.x) + std::abs(path.back().z - std::min(goal.z, 12.0f)), 2.0f);
  }
  NavGrid unscanned;
  EXPECT_EQ(unscanned.FindPath({0, 0, 0}, {1, 0, 1}, path), NavGrid::PathResult::NoGraph);
}

class PathFollowerTest : public NavTest {
 protected:
  PathFollower* Walker(Vector3 at) {
    GameObject* o = GameObject::Create("Lead");
    o->transform()->SetPosition(at);
    auto* f = o->AddComponent<PathFollower>();
    f->maxSpeed = 5;
    return f;
  }
};

TEST_F(PathFollowerTest, ArrivesAroundTheWallAtItsSpeedAndThenStands) {
  SplitArea(false);
  Pathfinder::Of(eng).Scan();
  PathFollower* f = Walker({-6, 0, -8});
  const Vector3 to{6, 0, 8};
  f->SetDestination(to);
  eng.Step(1);
  ASSERT_FALSE(f->path().empty());
  EXPECT_FALSE(f->walkingStraight());
  float length = 0;
  Vector3 prev{-6, 0, -8};
  for (const Vector3& p : f->path()) {
    length += glm::length(p - prev);
    prev = p;
  }
  // 5 units a second in frames of 0.02 s: arrival in length / 5 seconds, not before.
  const int frames = static_cast<int>(length / 5 / 0.02f);
  eng.Step(frames - 3);
  EXPECT_FALSE(f->reachedEndOfPath());
  eng.Step(6);
  EXPECT_TRUE(f->reachedEndOfPath());
  EXPECT_LT(glm::length(f->transform()->position() - to), 0.11f);
  eng.Step(10);
  EXPECT_LT(glm::length(f->transform()->position() - to), 0.11f);
}

TEST_F(PathFollowerTest, SwitchedOffOrWithoutDestinationItStands) {
  SplitArea(false);
  Pathfinder::Of(eng).Scan();
  struct Case {
    const char* name;
    bool canSearch, canMove, clear;
  };
  for (const Case& c : {Case{"cannot move", true, false, false}, Case{"cannot search", false, true, false},
                        Case{"destination cleared", true, true, true}}) {
    SCOPED_TRACE(c.name);
    PathFollower* f = Walker({-6, 0, -8});
    f->canSearch = c.canSearch;
    f->canMove = c.canMove;
    f->SetDestination({6, 0, 8});
    if (c.clear) f->ClearDestination();
    eng.Step(50);
    EXPECT_EQ(f->transform()->position(), Vector3(-6, 0, -8));
    f->gameObject()->SetActive(false);
  }
}

TEST_F(PathFollowerTest, SearchesAgainOnARescannedGraphAndWalksStraightWhenNoWayIsFound) {
  SplitArea(true);
  Pathfinder& finder = Pathfinder::Of(eng);
  finder.Scan();
  PathFollower* f = Walker({0, 0, -8});
  f->SetDestination({0, 0, 8});
  eng.Step(1);
  EXPECT_TRUE(f->walkingStraight()) << "the door is shut: logged, and walked to straight";
  door->isTrigger = true;
  finder.Scan();
  eng.Step(1);
  EXPECT_FALSE(f->walkingStraight()) << "the rescan found the way through the open door";
  eng.Step(200);
  EXPECT_TRUE(f->reachedEndOfPath());
}

}  // namespace
