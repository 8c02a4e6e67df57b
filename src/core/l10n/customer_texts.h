// CustomerTexts: the texts of the customer at the till ({n} in posAddAsCustomer: the trimmed search text).
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

class CustomerTexts {
public:
    CustomerTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString posCashCustomer();
    static QString posPickCustomer();
    static QString posSearchCustomer();
    static QString posNoCustomers();
    static QString posNewCustomer();
    static QString posAddAsCustomer();
    static QString posRemoveCustomer();
    static QString posCustomerName();
    static QString posCustomerMobile();
    static QString posSaveAndSelect();
    static QString posCustomerNeedsOnline();
    static QString posCustomerForbidden();
    static QString posBalance();
    static QString posCreditLimit();
};

}  // namespace kelu
