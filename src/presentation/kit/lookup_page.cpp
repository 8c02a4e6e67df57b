/*
 * Turns a declaration of a short reference list into a working page. The constructor gives the
 * base page two callbacks, one that opens the add form and one that makes the cards, and registers
 * a load that fills _rows. _cards reads those rows and wires each card back to openForm and
 * deleteRow, which call the declaration's own operations and have the list loaded again after a
 * success. The update right is tested when the controls are made and once more when a form or a
 * deletion is asked for.
 */
#include "presentation/kit/lookup_page.h"

#include "core/l10n/page_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/form_dialog.h"
#include "presentation/kit/tap_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

FieldKind kindOf(LookupFieldType type) {
    switch (type) {
    case LookupFieldType::text: return FieldKind::text;
    case LookupFieldType::integer: return FieldKind::integer;
    case LookupFieldType::multiline: return FieldKind::multiline;
    case LookupFieldType::toggle: return FieldKind::toggle;
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when an enumerator is added but not mapped.
    return FieldKind::text;
}

CardListDecl cardListOf(const LookupScreenDecl &decl, std::function<void()> add, std::function<std::vector<QWidget *>()> cards) {
    CardListDecl list;
    list.page.title = decl.title;
    list.page.objectName = decl.objectName;
    list.page.viewPermission = decl.viewPermission;
    list.page.emptyIcon = QIcon::fromTheme(QStringLiteral("mail-folder-inbox"));
    list.add = CardListAdd{PageTexts::pageAdd(), decl.updatePermission, std::move(add), /*pill*/ true};
    list.cards = std::move(cards);
    list.margins = QMargins();
    list.listName = QStringLiteral("lookupRows");
    list.pullToRefresh = true;
    return list;
}

}  // namespace

LookupRow namedRow(std::int64_t id, const std::string &name, bool active) {
    LookupRow row;
    row.id = id;
    row.title = QString::fromStdString(name);
    row.active = active;
    // These keys are the ones namedValues reads back, and the ones the form's fields must use for
    // an edit to start from the record's values.
    row.values = Json{{"name", name}, {"is_active", active}};
    return row;
}

NamedValues namedValues(const Json &values) {
    return NamedValues{QString::fromStdString(asString(jsonField(values, "name"))), asBool(jsonField(values, "is_active"), true)};
}

// The base is built before the members, so decl is still whole when cardListOf copies from it and
// is moved into _lookup only afterwards. The two lambdas use _lookup and _rows, so they must not
// run until those members exist; cardListOf just stores them.
LookupPage::LookupPage(LookupScreenDecl decl, std::optional<AppSession> session, QWidget *parent)
    : CardListPage(cardListOf(decl, [this] { openForm(std::nullopt); }, [this] { return _cards(); }), std::move(session), parent),
      _lookup(std::move(decl)) {
    if (locked()) return;
    if (can(_lookup.updatePermission) && _lookup.extraAction) {
        _extra = new QPushButton(_lookup.extraActionLabel);
        _extra->setObjectName(QStringLiteral("extraAction"));
        _extra->setFlat(true);
        connect(_extra, &QPushButton::clicked, this, [this] {
            act(_lookup.extraAction(), [this] { refresh(); }, PageTexts::pageDone());
        });
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(_extra);
        top()->addLayout(row);
        tabToListAfter(_extra);
    }
    if (!_lookup.note.isEmpty()) {
        auto *note = new QLabel(_lookup.note);
        note->setObjectName(QStringLiteral("lookupNote"));
        note->setWordWrap(true);
        QFont small = note->font();
        scaleFont(small, 0.9);
        note->setFont(small);
        AppStyle::setTone(note, TextTone::secondary);
        top()->addWidget(note);
    }
    if (!_lookup.load) return;
    // Each load replaces the rows as a whole, so _cards sees what the last one brought and nothing
    // older.
    loadWith<std::vector<LookupRow>>([this] { return _lookup.load(); }, [this](std::vector<LookupRow> rows) { _rows = std::move(rows); });
}

std::vector<QWidget *> LookupPage::_cards() {
    const bool mayChange = can(_lookup.updatePermission);
    const AppPalette &palette = AppColors::paletteOf(this);
    // Texts start where the layout starts, whatever the direction of their own words.
    const Qt::Alignment start = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter | Qt::AlignAbsolute;
    std::vector<QWidget *> out;
    int index = 0;
    for (const LookupRow &row : _rows) {
        std::function<void()> tap;
        // The row is captured by value: a reload replaces _rows, and a reference into it would
        // dangle while an old card can still be tapped. The delete button below copies it for the
        // same reason.
        if (mayChange) tap = [this, row] { openForm(row); };
        auto *card = new TapFrame(std::move(tap));
        // rowCard finds a card by this name, so the number is the row's position in _rows and not
        // its id: the third row is lookupRow2.
        card->setObjectName(QStringLiteral("lookupRow%1").arg(index));
        card->setProperty("role", QStringLiteral("card"));
        if (mayChange) card->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::s, AppSpace::sm);
        line->setSpacing(AppSpace::sm);
        if (!row.active) {
            auto *chip = new StatusChip(PageTexts::pageStopped(), palette.textSecondary);
            chip->setObjectName(QStringLiteral("stoppedChip"));
            line->addWidget(chip);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(AppSpace::hair);
        auto *title = new QLabel(row.title);
        title->setObjectName(QStringLiteral("rowTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setAlignment(start);
        texts->addWidget(title);
        if (!row.subtitle.isEmpty()) {
            auto *subtitle = new QLabel(row.subtitle);
            subtitle->setObjectName(QStringLiteral("rowSubtitle"));
            AppStyle::setTone(subtitle, TextTone::secondary);
            subtitle->setAlignment(start);
            texts->addWidget(subtitle);
        }
        line->addLayout(texts, 1);
        if (mayChange) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("deleteRow"));
            remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
            remove->setToolTip(PageTexts::pageDelete());
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this, row] { deleteRow(row); });
            line->addWidget(remove);
        }
        out.push_back(card);
        ++index;
    }
    return out;
}

QWidget *LookupPage::rowCard(int index) const {
    return findChild<QWidget *>(QStringLiteral("lookupRow%1").arg(index));
}

FormPageDecl LookupPage::formFor(const std::optional<LookupRow> &row) const {
    FormPageDecl form;
    form.page.title = _lookup.title + QStringLiteral(" — ") + (row ? PageTexts::pageEdit() : PageTexts::pageAdd());
    form.page.objectName = QStringLiteral("lookupForm");
    // There is no separate right to create: adding and editing both ask for the update right.
    form.createPermission = _lookup.updatePermission;
    form.updatePermission = _lookup.updatePermission;
    for (const LookupField &field : _lookup.fields) {
        if (row && field.createOnly) continue;
        FormField shown;
        shown.key = field.key;
        shown.label = field.label;
        shown.kind = kindOf(field.type);
        if (field.required) shown.check = FieldChecks::required();
        shown.hint = field.hint;
        shown.initial = field.initial;
        form.fields.push_back(std::move(shown));
    }
    if (row) form.record = row->values;
    std::optional<std::int64_t> id;
    if (row) id = row->id;
    // The closure takes its own copies of the save function and the id, so sending does not reach
    // back into the page. Editing row 7 calls save with 7, adding calls it with no id.
    auto save = _lookup.save;
    form.save = [save, id](Json values, QString key) { return save(id, std::move(values), std::move(key)); };
    return form;
}

FormDialog *LookupPage::openForm(const std::optional<LookupRow> &row) {
    // Tested here as well because the method is public and can be called without a card or the add
    // button. A null result means no dialog was opened, so callers must allow for it.
    if (!can(_lookup.updatePermission) || !_lookup.save) return nullptr;
    FormPageDecl form = formFor(row);
    // The pointer turns null when the page is destroyed, so a save that ends later leaves the dead
    // page alone.
    QPointer<LookupPage> self = this;
    form.saved = [self] {
        // The form has said "saved".
        if (self) self->refresh();
    };
    return openFormDialog(this, std::move(form), session());
}

void LookupPage::deleteRow(const LookupRow &row) {
    if (!can(_lookup.updatePermission) || !_lookup.remove) return;
    const QString message = PageTexts::deleteQuestionStart() + row.title + PageTexts::deleteQuestionEnd();
    // Just the id is kept for the answer, which may come after the caller's row is gone; the
    // removal itself is not started until the question is confirmed.
    const std::int64_t id = row.id;
    askThen(message, PageTexts::pageDelete(), {}, [this, id] { actThenReload(_lookup.remove(id), PageTexts::pageDeleted()); });
}

}  // namespace kelu
