/*
 * Builds the form for one chart account and turns its values into a save request. An edit or a new
 * sub-account first loads the whole chart, looks up its accounts there and only then builds the
 * form; a new root account builds at once. The target and the system flag decide which fields
 * show, which are locked and which keys the body carries, so the field list in _build and the keys
 * in accountFormBody have to agree. The save and saved callbacks hold copies of what they need
 * rather than the page.
 */
#include "features/accounting/account_form_page.h"

#include "core/theme/app_tokens.h"
#include "features/accounting/ledger_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/reports/reports_api.h"
#include "data/network/api_exception.h"
#include "features/accounting/chart_levels.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu::features::accounting {

namespace {

// True for anything but a string with a character other than whitespace, so a null value counts as
// blank; the code and name checks both use it.
bool accountTextBlank(const Json &value) {
    return !value.is_string() || QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
}

struct FormStart {
    std::optional<rest::LedgerAccount> parent;
    std::optional<rest::LedgerAccount> edited;
};

// The parent and the edited account out of the chart; an edited id the chart does not hold is
// refused with its own text.
QCoro::Task<FormStart> formStartOf(std::shared_ptr<ReportsApi> reports, AccountFormTarget target) {
    // The shared pointer and the target are taken by value so that they live in the coroutine's
    // frame across this wait.
    const std::vector<rest::LedgerAccount> chart = co_await reports->accounts(false);
    FormStart start;
    if (target.parentId) start.parent = accountById(chart, *target.parentId);
    if (target.accountId) {
        start.edited = accountById(chart, *target.accountId);
        if (!start.edited) throw ApiException(LedgerTexts::accountMissing());
    }
    co_return start;
}

QCoro::Task<void> saveAccountBody(std::shared_ptr<ReportsApi> reports, Json body, std::optional<std::int64_t> id, QString key) {
    co_await reports->saveAccount(std::move(body), id, std::move(key));
}

std::vector<std::pair<std::string, QString>> typeChoices() {
    std::vector<std::pair<std::string, QString>> out;
    for (const QString &code : accountTypeCodes()) out.emplace_back(code.toStdString(), accountTypeLabel(code));
    return out;
}

std::vector<std::pair<std::string, QString>> subtypeChoices() {
    // The empty code stands for no subtype; accountFormBody leaves it out of the request.
    std::vector<std::pair<std::string, QString>> out{{std::string(), LedgerTexts::noSubtype()}};
    for (const QString &code : accountSubtypeCodes()) out.emplace_back(code.toStdString(), accountSubtypeLabel(code));
    return out;
}

QString formTitle(const AccountFormTarget &target) {
    if (target.accountId) return LedgerTexts::formEditTitle();
    return target.parentId ? LedgerTexts::newSub() : LedgerTexts::newRoot();
}

// Declares the outer page, whose view right depends on the mode: an edit asks for the update
// right, both kinds of creation for the create right.
PageDecl formDecl(const AccountFormTarget &target) {
    PageDecl decl;
    decl.title = formTitle(target);
    decl.objectName = QStringLiteral("accountFormScreen");
    decl.viewPermission = target.accountId ? "accounting.chart.update" : "accounting.chart.create";
    return decl;
}

}  // namespace

Json accountFormBody(const Json &values, const AccountFormTarget &target, bool systemAccount) {
    Json body = Json::object();
    body["code"] = asString(jsonField(values, "code"));
    body["name"] = asString(jsonField(values, "name"));
    const std::string nameEn = asString(jsonField(values, "name_en"));
    if (!nameEn.empty()) body["name_en"] = nameEn;
    const Json &sort = jsonField(values, "sort");
    body["sort"] = sort.is_number_integer() ? sort.get<std::int64_t>() : 0;
    // Stops before the keys whose fields a system account's form leaves out; going on could send
    // the fallbacks below for them, such as type "asset".
    if (systemAccount) return body;
    // With both ids set the edit wins: parent_id stays out and the type is sent, since accountId
    // alone marks an edit.
    if (target.parentId && !target.accountId) body["parent_id"] = *target.parentId;
    if (!target.parentId || target.accountId) {
        const std::string type = asString(jsonField(values, "type"));
        body["type"] = type.empty() ? "asset" : type;
    }
    const std::string subtype = asString(jsonField(values, "subtype"));
    if (!subtype.empty()) body["subtype"] = subtype;
    body["is_header"] = asBool(jsonField(values, "is_header"), false);
    body["is_active"] = asBool(jsonField(values, "is_active"), true);
    return body;
}

AccountFormPage::AccountFormPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session,
                                 AccountFormTarget target, std::function<void(const std::string &)> go, QWidget *parent)
    : Page(formDecl(target), std::move(session), parent),
      _reports(std::move(reports)),
      _target(target),
      _go(std::move(go)) {
    // A locked page stops here, so no load starts and form() stays null.
    if (locked()) return;
    if (_target.accountId || _target.parentId) {
        setLoader([this] {
            run<FormStart>(formStartOf(_reports, _target), [this](FormStart start) {
                // The parent has to be stored before _build runs, which reads it for the starting
                // type, the parent row and the locked type editor.
                _parent = std::move(start.parent);
                _build(std::move(start.edited));
                return true;
            });
        });
        refresh();
    } else {
        _build(std::nullopt);
    }
}

void AccountFormPage::_build(std::optional<rest::LedgerAccount> edited) {
    _system = edited && edited->systemKey && !edited->systemKey->empty();
    // True just for a new sub-account whose parent was found; the type of an edited account stays
    // open to change.
    const bool fixedType = !_target.accountId && _parent.has_value();

    std::vector<FormField> fields;
    FormField code{"code", LedgerTexts::ledgerCode(), FieldKind::text, [](const Json &value) {
                       return accountTextBlank(value) ? LedgerTexts::codeRequired() : QString();
                   }, LedgerTexts::codeHelp()};
    fields.push_back(code);
    fields.push_back(FormField{"name", LedgerTexts::ledgerName(), FieldKind::text, [](const Json &value) {
                                   return accountTextBlank(value) ? LedgerTexts::nameRequired() : QString();
                               }});
    fields.push_back(FormField{"name_en", LedgerTexts::ledgerNameEn()});
    if (!_system) {
        FormField type{"type", LedgerTexts::ledgerType(), FieldKind::choice, {}, _parent ? LedgerTexts::typeHelp() : QString(),
                       Json("asset")};
        type.choices = typeChoices();
        fields.push_back(type);
        FormField subtype{"subtype", LedgerTexts::subtype(), FieldKind::choice, {}, LedgerTexts::subtypeHelp()};
        subtype.choices = subtypeChoices();
        fields.push_back(subtype);
        fields.push_back(FormField{"is_header", LedgerTexts::header(), FieldKind::toggle, {}, LedgerTexts::headerHelp(), Json(false)});
    }
    fields.push_back(FormField{"sort", LedgerTexts::sort(), FieldKind::integer, {}, {}, Json(0)});
    if (!_system) fields.push_back(FormField{"is_active", LedgerTexts::accountActive(), FieldKind::toggle, {}, {}, Json(true)});

    FormPageDecl decl;
    decl.page.title = formTitle(_target);
    decl.page.objectName = QStringLiteral("accountForm");
    decl.fields = std::move(fields);
    decl.createPermission = "accounting.chart.create";
    decl.updatePermission = "accounting.chart.update";
    decl.saveLabel = LedgerTexts::accountSave();
    decl.page.lockText = LedgerTexts::formLocked();
    const bool creating = !_target.accountId;
    decl.savedText = [creating](const Json &body) {
        // A body without a text code adds nothing to the creation message instead of failing on
        // the conversion.
        const Json code = body.value("code", Json());
        return creating ? LedgerTexts::created() + QString::fromStdString(code.is_string() ? code.get<std::string>() : std::string())
                        : LedgerTexts::ledgerSaved();
    };
    // An edited record replaces these starting values as a whole, a new sub-account puts in just
    // its parent's type, and a new root account leaves them empty and relies on the fields' own
    // defaults.
    Json values = Json::object();
    if (edited) {
        // The record carries no English name: that field starts empty.
        values = Json{{"code", edited->code}, {"name", edited->name}, {"name_en", ""}, {"sort", edited->sort},
                      {"type", edited->type.empty() ? "asset" : edited->type},
                      {"subtype", edited->subtype.value_or(std::string())}, {"is_header", edited->isHeader},
                      {"is_active", edited->isActive}};
        decl.record = values;
    } else if (_parent) {
        values["type"] = _parent->type.empty() ? "asset" : _parent->type;
    }
    // Copied into locals so that the save callback captures values and not the page, and a running
    // save does not depend on the page's members.
    const AccountFormTarget target = _target;
    const bool system = _system;
    std::shared_ptr<ReportsApi> reports = _reports;
    decl.save = [reports, target, system](Json body, QString key) {
        // The form's values pass through accountFormBody first, so the keys that go out are chosen
        // there; target.accountId is empty for a creation.
        return saveAccountBody(reports, accountFormBody(body, target, system), target.accountId, std::move(key));
    };
    decl.result = [] { return std::any(true); };
    const std::function<void(const std::string &)> go = _go;
    decl.saved = [go] {
        if (go) go("/erp/accounting/accounts");
    };

    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    if (_system) {
        auto *note = new StatusChip(LedgerTexts::systemNote(), AppColors::paletteOf(this).textSecondary);
        note->setObjectName(QStringLiteral("systemNote"));
        column->addWidget(note, 0, Qt::AlignLeading);
    }
    if (_parent) {
        auto *row = new DetailRow(LedgerTexts::parentRow(),
                                  QString::fromStdString(_parent->code) + QStringLiteral(" — ") + QString::fromStdString(_parent->name));
        row->setObjectName(QStringLiteral("parentRow"));
        column->addWidget(row);
    }
    _form = new FormPage(std::move(decl), session());
    // The outer page already has the same title from formTitle, so the inner one would show it
    // twice.
    _form->titleLabel()->hide();
    // An edit hands its values over as the record, so only a creation sets them here: under a
    // parent of type "liability" the type field shows "liability" instead of its default "asset".
    if (!edited && !values.empty() && _form->form()) _form->form()->setValues(values);
    if (FormFields *form = _form->form()) {
        if (QWidget *codeEditor = form->editor("code")) codeEditor->setEnabled(!_system);
        // A system account's form has no type field, hence the test before use. A new
        // sub-account's type is shown but locked, in line with the body, which leaves it out.
        if (QWidget *typeEditor = form->editor("type")) typeEditor->setEnabled(!fixedType);
    }
    column->addWidget(_form, 1);
    auto *card = new SectionCard(LedgerTexts::accountData(), nullptr, holder);
    setContent(card);
}

}  // namespace kelu::features::accounting
