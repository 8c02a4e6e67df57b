// A journal entry's kind in words: the known kinds by name, any other kind as it stands, no
// kind "قيد".
#pragma once

#include <QString>

#include <string>

namespace kelu::features::treasury {

QString journalKindLabel(const std::string &kind);

}  // namespace kelu::features::treasury
