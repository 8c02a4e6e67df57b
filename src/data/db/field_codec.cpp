#include "data/db/field_codec.h"

#include "base/json/json_utils.h"
#include "data/db/db_error.h"

namespace kelu {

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
// The shortest text that reads back as the same number, ".0" after a whole number, exponents
// from 1e+21 up and below 1e-6 ("2.0", "0.5", "1e+21", "1e-7", "NaN", "-Infinity").
QString fieldText(double v) { return QString::fromStdString(shortestDoubleText(v)); }
QString fieldText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// "2025-03-05 19:07:00.000", closed by "Z" for a UTC time.
QString fieldText(const QDateTime &v) {
    if (!v.isValid()) return QStringLiteral("invalid");
    QString text = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (v.timeSpec() == Qt::UTC) text += QLatin1Char('Z');
    return text;
}

void throwUnexpectedNull(const TableInfo &table, const ColumnInfo &column) {
    throw DbError(DbError::Kind::Engine, std::string("column ") + table.entityName + "." +
                                             column.sqlName + " is NULL but may not be");
}

} // namespace db

}  // namespace kelu
