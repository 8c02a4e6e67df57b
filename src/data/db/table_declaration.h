// One declaration per table gives its whole family: the column descriptions, the row record,
// the change record and the table description. A table file lists its columns once:
//
//   #define KELU_SEQUENCES_COLUMNS(C) (a line continued for each column)
//       C(type,       "type",        Text,    Required, nullptr, Plain)
//       C(prefix,     "prefix",      Text,    NotNull,  "''",    Plain)
//       C(nextNumber, "next_number", Integer, NotNull,  "1",     Plain)
//   KELU_DB_TABLE(Sequences, Sequence, "sequences", KELU_SEQUENCES_COLUMNS, "type")
//
// and its .cpp holds KELU_DB_TABLE_DEFINITIONS(Sequences, Sequence). Each column is
//   C(field, "sql_name", Kind, Null, default, Constraint)
//   Kind        Text | Integer | Real | Bool | DateTime (Bool carries its CHECK by itself)
//   Null        Null (may be NULL) | NotNull | Required (NOT NULL, no default: an insert must
//               give it); the compiler checks that Required is exactly where the rule says
//   default     the SQL literal ("''", "0.0", "1", "'[]'") or nullptr
//   Constraint  Plain | Unique | AutoIncrement (the column is the key, written on the column)
// followed by the primary key's SQL column names, in key order.
//
// This yields `SequencesTable` (the description, with one column member per field for
// conditions and orderings), `Sequence` (the row record) and `SequencesCompanion` (the change
// record: every column a db::Value, plus `rowid` when the key is not one INTEGER column).
// Names that the generated code uses for itself end in "_", so no field name meets them. A
// field may not take the name of a table operation (map, select, selectOne, count, insert,
// upsert, update, deleteWhere, info, entityName, aliasedName, createAlias, instance).
#pragma once

#include "data/db/column_info.h"
#include "data/db/field_codec.h"
#include "data/db/record_support.h"
#include "data/db/sql_expr.h"
#include "data/db/table_base.h"

#define KELU_DB_NULLABLE_Required false
#define KELU_DB_NULLABLE_NotNull false
#define KELU_DB_NULLABLE_Null true
#define KELU_DB_REQUIRED_Required true
#define KELU_DB_REQUIRED_NotNull false
#define KELU_DB_REQUIRED_Null false

#define KELU_DB_FIELD_TYPE(kind, null) ::kelu::db::FieldType<::kelu::db::Kind::kind, KELU_DB_NULLABLE_##null>
#define KELU_DB_BASE_TYPE(kind) ::kelu::db::KindType<::kelu::db::Kind::kind>::type

#define KELU_DB_ENUM(field, ...) field,
#define KELU_DB_INFO(field, sql, kind, null, def, cons)                                            \
    ::kelu::db::ColumnInfo{sql,                       #field,        ::kelu::db::Kind::kind,                   \
                     KELU_DB_NULLABLE_##null,   KELU_DB_REQUIRED_##null, def,                      \
                     ::kelu::db::Constraint::cons},
#define KELU_DB_ROW_FIELD(field, sql, kind, null, def, cons) KELU_DB_FIELD_TYPE(kind, null) field{};
#define KELU_DB_CHANGE_FIELD(field, sql, kind, null, def, cons)                                    \
    ::kelu::db::Value<KELU_DB_FIELD_TYPE(kind, null)> field{};
#define KELU_DB_VISIT(field, ...) f_(int(Col::field), field);
#define KELU_DB_EQUAL(field, ...) &&::kelu::db::fieldEqual(a_.field, b_.field)
#define KELU_DB_CHANGE_EQUAL(field, ...) &&a_.field == b_.field
#define KELU_DB_PRESENT(field, ...) | (field ? (std::uint64_t(1) << int(Col::field)) : 0)
#define KELU_DB_INSERT_PARAM(field, sql, kind, null, def, cons) KELU_DB_INSERT_PARAM_##null(field, kind)
#define KELU_DB_INSERT_PARAM_Required(field, kind) KELU_DB_BASE_TYPE(kind) field,
#define KELU_DB_INSERT_PARAM_NotNull(field, kind)
#define KELU_DB_INSERT_PARAM_Null(field, kind)
#define KELU_DB_INSERT_SET(field, sql, kind, null, def, cons) KELU_DB_INSERT_SET_##null(field)
#define KELU_DB_INSERT_SET_Required(field) rest_.field = std::move(field);
#define KELU_DB_INSERT_SET_NotNull(field)
#define KELU_DB_INSERT_SET_Null(field)
#define KELU_DB_TO_COMPANION(field, ...) ::kelu::db::assignPresent(out_.field, field, nullToAbsent_);
#define KELU_DB_COLUMN_MEMBER(field, sql, kind, null, def, cons)                                   \
    ::kelu::db::Column<KELU_DB_BASE_TYPE(kind)> field{&kColumns[Col::field], _aliasedName};

#define KELU_DB_TABLE(Name, RowName, sqlName, COLUMNS, ...)                                         \
    namespace db::decl_##Name {                                                                    \
    struct Col {                                                                                   \
        enum : int { COLUMNS(KELU_DB_ENUM) kCount };                                               \
    };                                                                                             \
    inline constexpr ::kelu::db::ColumnInfo kColumns[] = {COLUMNS(KELU_DB_INFO)};                        \
    inline constexpr const char *kKeyNames[] = {__VA_ARGS__};                                      \
    inline constexpr auto kKey = ::kelu::db::keyIndices(kColumns, kKeyNames);                            \
    inline constexpr bool kHasRowid = !::kelu::db::keyIsSingleInteger(kColumns, kKey);                   \
    static_assert(::kelu::db::declarationIsSound(kColumns, kKey),                                        \
                  "table " sqlName ": a key column is missing or a Required mark is wrong");       \
    inline constexpr ::kelu::db::TableInfo kInfo{sqlName,  #RowName, #Name "Companion",                  \
                                           kColumns, kKey,     kHasRowid};                         \
    }                                                                                              \
    struct Name##Companion;                                                                        \
    struct RowName {                                                                               \
        using Col = ::kelu::db::decl_##Name::Col;                                                        \
        COLUMNS(KELU_DB_ROW_FIELD)                                                                 \
        template <typename F> void forEachField(F &&f_) { COLUMNS(KELU_DB_VISIT) }                  \
        template <typename F> void forEachField(F &&f_) const { COLUMNS(KELU_DB_VISIT) }            \
        /* SQL column name to value; absent nullable fields left out when asked. */                \
        ::kelu::db::ColumnValues toColumns(bool nullToAbsent = false) const {                            \
            return ::kelu::db::rowToColumns(*this, ::kelu::db::decl_##Name::kInfo, nullToAbsent);              \
        }                                                                                          \
        QString toString() const { return ::kelu::db::rowToString(*this, ::kelu::db::decl_##Name::kInfo); }    \
        /* A change record with every column present (NULLs absent when asked). */               \
        Name##Companion toCompanion(bool nullToAbsent = false) const;                              \
        friend bool operator==(const RowName &a_, const RowName &b_) {                               \
            return &a_ == &b_ || (true COLUMNS(KELU_DB_EQUAL)); /* the same row, even with a NaN */ \
        }                                                                                          \
    };                                                                                             \
    inline std::size_t qHash(const RowName &row, std::size_t seed = 0) {                           \
        return ::kelu::db::rowHash(row, seed);                                                           \
    }                                                                                              \
    struct Name##Companion {                                                                       \
        using Col = ::kelu::db::decl_##Name::Col;                                                        \
        static constexpr bool kHasRowid = ::kelu::db::decl_##Name::kHasRowid;                            \
        COLUMNS(KELU_DB_CHANGE_FIELD)                                                              \
        [[no_unique_address]] ::kelu::db::RowidField<kHasRowid> rowid{};                                 \
        /* The insert form: each required column as a plain value, the rest as given. */          \
        static Name##Companion insert(COLUMNS(KELU_DB_INSERT_PARAM) Name##Companion rest_);         \
        template <typename F> void forEachField(F &&f_) { COLUMNS(KELU_DB_VISIT) }                  \
        template <typename F> void forEachField(F &&f_) const { COLUMNS(KELU_DB_VISIT) }            \
        /* Bit i for each present column i, bit (column count) for a present rowid. */             \
        std::uint64_t presence() const {                                                           \
            std::uint64_t bits_ = 0 COLUMNS(KELU_DB_PRESENT);                                       \
            if (::kelu::db::rowidPresent(rowid)) bits_ |= std::uint64_t(1) << int(Col::kCount);           \
            return bits_;                                                                           \
        }                                                                                          \
        ::kelu::db::ColumnValues toColumns() const {                                                     \
            return ::kelu::db::companionToColumns(*this, ::kelu::db::decl_##Name::kInfo);                      \
        }                                                                                          \
        QString toString() const { return ::kelu::db::companionToString(*this, ::kelu::db::decl_##Name::kInfo); } \
        friend bool operator==(const Name##Companion &a_, const Name##Companion &b_) {               \
            return a_.rowid == b_.rowid COLUMNS(KELU_DB_CHANGE_EQUAL);                               \
        }                                                                                          \
    };                                                                                             \
    inline Name##Companion Name##Companion::insert(COLUMNS(KELU_DB_INSERT_PARAM)                   \
                                                   Name##Companion rest_ = {}) {                    \
        COLUMNS(KELU_DB_INSERT_SET)                                                                \
        return rest_;                                                                               \
    }                                                                                              \
    inline Name##Companion RowName::toCompanion(bool nullToAbsent_) const {                         \
        Name##Companion out_;                                                                       \
        COLUMNS(KELU_DB_TO_COMPANION)                                                              \
        return out_;                                                                                \
    }                                                                                              \
    extern template class ::kelu::db::TableBase<RowName, Name##Companion>;                               \
    class Name##Table : public ::kelu::db::TableBase<RowName, Name##Companion> {                      \
        using Col = ::kelu::db::decl_##Name::Col;                                                        \
        static constexpr const ::kelu::db::ColumnInfo *kColumns = ::kelu::db::decl_##Name::kColumns;           \
                                                                                                   \
    public:                                                                                        \
        explicit Name##Table(const QString &alias = {})                                         \
            : TableBase(::kelu::db::decl_##Name::kInfo, alias) {}                                        \
        static const ::kelu::db::TableInfo &tableInfo() { return ::kelu::db::decl_##Name::kInfo; }             \
        /* The one shared description of this table, made on first use. */                        \
        static const Name##Table &instance();                                                   \
        Name##Table createAlias(const QString &alias) const { return Name##Table(alias); }   \
        COLUMNS(KELU_DB_COLUMN_MEMBER)                                                             \
    };

#define KELU_DB_TABLE_DEFINITIONS(Name, RowName)                                                   \
    template class ::kelu::db::TableBase<RowName, Name##Companion>;                                      \
    const Name##Table &Name##Table::instance() {                                             \
        static const Name##Table table;                                                         \
        return table;                                                                              \
    }

namespace kelu {


}  // namespace kelu
