// The painted line icons of the cash accounts screen: a bank and a banknote for the rows'
// avatars, the pencil of a row's edit mark, and the open and the crossed-out eye of the
// show-inactive action.
#pragma once

#include <QColor>
#include <QIcon>

namespace kelu::features::accounting {

enum class CashIcon { bank, cash, pencil, eye, eyeCrossed };

QIcon cashIcon(CashIcon icon, const QColor &colour, int side = 20);

}  // namespace kelu::features::accounting
