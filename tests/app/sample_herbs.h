#pragma once

#include <string>

#include "herb_fixture.h"

namespace quorvel::testing {

// A few medicines over three categories; 人参 is the beginning of 人参叶, 麻黄 stands twice,
// 黄连 has NULL and empty fields, and 木'通 holds a single quote.
HerbData SmallHerbData();

// The record display of a medicine of SmallHerbData as the pane shows it, in UTF-8.
std::string RecordDisplay(const Herb& herb);

// The herb of SmallHerbData by name (the first of that name).
const Herb& SmallHerb(const std::string& name);

}  // namespace quorvel::testing
