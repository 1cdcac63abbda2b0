#pragma once

#include "text/gbk.h"
#include "ui/window.h"

namespace quorvel {

// The multi-field search's condition from the twelve advanced fields (tags 3 to 14): each
// filled field as "<column> like '%<text>%'", joined with " and "; "药物名称 like '%%'" when
// none is filled. Quotes are doubled; % and _ keep their wildcard meaning.
GbkString BuildAdvancedCondition(ui::Window& window);

}  // namespace quorvel
