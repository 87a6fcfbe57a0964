#pragma once
// The display names of the attributes the item screens show, in their display order, with the
// field each name stands for in a configuration row, an attribute block and a re-roll flag set.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/DataConfig/BasicAttribute.h"
#include "data/Entity/CsvEquiptComp.h"
#include "data/Entity/Entity.h"

namespace Game::Scripts::Items {

using Row = Framework::DataConfig::BasicAttribute;
using Block = ::Game::Scripts::Entity::Entity;

struct AttributeName {
  std::string_view name;
  int Row::*row;
  int32_t Block::*block;
};

struct AdditionName : AttributeName {
  bool ::Game::Scripts::Entity::CsvEquiptComp::*flag;
};
using Flags = ::Game::Scripts::Entity::CsvEquiptComp;

// The twelve additional attributes, in the order of a slot's re-roll flags.
inline constexpr std::array<AdditionName, 12> kAdditionNames{{
    {{"生命上限", &Row::hpTop, &Block::hpTop}, &Flags::hpTop},
    {{"无视防御", &Row::defenIgnore, &Block::defenIgnore}, &Flags::defenIgnore},
    {{"杀怪修为", &Row::goldMore, &Block::goldMore}, &Flags::goldMore},
    {{"无视攻击", &Row::attackIgnore, &Block::attackIgnore}, &Flags::attackIgnore},
    {{"会心一击", &Row::attackTwo, &Block::attackTwo}, &Flags::attackTwo},
    {{"伤害附加", &Row::attackHpMore, &Block::attackHpMore}, &Flags::attackHpMore},
    {{"伤害吸收", &Row::attackLearn, &Block::attackLearn}, &Flags::attackLearn},
    {{"攻击增加", &Row::attackMore, &Block::attackMore}, &Flags::attackMore},
    {{"攻击速度", &Row::attackSpeed, &Block::attackSpeed}, &Flags::attackSpeed},
    {{"生命吸取", &Row::hpGet, &Block::hpGet}, &Flags::hpGet},
    {{"卓越攻击", &Row::attackThree, &Block::attackThree}, &Flags::attackThree},
    {{"防御成功率", &Row::defenSuccess, &Block::defenSuccess}, &Flags::defenSuccess},
}};

// The nine base attributes.
inline constexpr std::array<AttributeName, 9> kDefaultNames{{
    {"生命上限", &Row::hpTop, &Block::hpTop},
    {"物理攻击", &Row::attackPhys, &Block::attackPhys},
    {"火焰伤害", &Row::attackFir, &Block::attackFir},
    {"冰霜伤害", &Row::attackIce, &Block::attackIce},
    {"毒素伤害", &Row::attackRay, &Block::attackRay},
    {"物理防御", &Row::defenPhys, &Block::defenPhys},
    {"火焰抵抗", &Row::defenFir, &Block::defenFir},
    {"冰霜抵抗", &Row::defenIce, &Block::defenIce},
    {"毒素抵抗", &Row::defenRay, &Block::defenRay},
}};

}  // namespace Game::Scripts::Items
