#pragma once

#include "engine/collation.h"

namespace kdr {

// The order in which the user's locale sorts texts, without regard to case, as a sorted list
// of the desktop orders its items: engine texts (code-page bytes) compared as the user reads
// them, field by field (kSortFieldEnd). The sorts of the list windows take it.
Collation LocaleCollation();

}  // namespace kdr
