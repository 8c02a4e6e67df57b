#include "data/db/field_codec.h"

#include "data/db/db_error.h"

#include <QLocale>

#include <cmath>

namespace db {

std::int64_t dateTimeToSeconds(const QDateTime &value, const ColumnInfo &column) {
    if (!value.isValid())
        throw DbError(DbError::Kind::InvalidData,
                      std::string("an invalid date-time was given for column ") + column.fieldName);
    const std::int64_t ms = value.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime dateTimeFromSeconds(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

QString fieldText(const QString &v) { return v; }
QString fieldText(std::int64_t v) { return QString::number(v); }
QString fieldText(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(v, 'f', 1);
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString fieldText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString fieldText(const QDateTime &v) { return v.toString(Qt::ISODate); }

void throwUnexpectedNull(const TableInfo &table, const ColumnInfo &column) {
    throw DbError(DbError::Kind::Engine, std::string("column ") + table.entityName + "." +
                                             column.sqlName + " is NULL but may not be");
}

} // namespace db
