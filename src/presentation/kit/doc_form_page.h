// DocFormPage: the form of a trade document (a sales invoice or return, a purchase invoice or
// return), one page over a DocFormDecl. The declaration says what differs between documents:
// the kind's texts and rights, the party's role (a customer or a supplier), the line columns,
// the loading of the document (or of the invoice a return is made from), the checks, the body
// and its request, the post (with the credit override when the declaration names its right),
// and the parts of its own (a custom entry of the header, a section of its own) with the state
// they keep. The page gives the rest, the same for every document:
// - the header: the party field, the warehouse, the document date, the due date (when declared)
//   and the reference, with the declaration's parts in their slots;
// - the lines: "+ add item" opens the item sheet (an item already listed gets one more), one
//   card per line with its name, total, unit (a line made from an invoice line keeps its unit
//   when the declaration says so), the declared columns, and its removal;
// - the discounts, the prices-include-tax switch and the notes (cut at the declared length),
//   and the local estimate of the net before tax;
// - the save buttons below the scrolling form: the draft (and Ctrl+S) and, with the post right,
//   the save and post; busy while a save runs (a second press does nothing);
// - the submission: the declaration's check first (its message in a snackbar), then one
//   idempotency key per submission, kept over every retry whose outcome is unknown; after the
//   first save the form updates that draft, so a refused post never makes a second one; the
//   post has a key of its own, kept while its outcome is unknown: pressed again with nothing
//   changed, only the post goes again under that key;
// - a refused save keeps every entry and shows the server's field errors under their fields
//   (a line's error follows its line when a line above it goes) until the next save, and its
//   first message in a snackbar;
// - a saved draft, and a post that went through, close the form with its result (`true`) for the
//   page that opened it (over no page, the declaration's `saved` runs); a post over the
//   customer's credit limit asks a user with the override right whether to post over it; a
//   post refused or failed keeps the form open with what was said, over the stored draft;
// - the leave guard: leaving after a person changed the form asks first.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/parties/party_ref.h"
#include "domain/calc/trade_estimate.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/page.h"
#include "presentation/kit/party_field.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InventoryApi;
class SubmitButton;
class PartiesApi;

// A line of the document as the form holds it: the texts as typed.
struct DocLine {
    rest::Item item;
    std::optional<std::int64_t> unitId;
    // The line of the invoice a return line returns.
    std::optional<std::int64_t> originLineId;
    // The percent discount the line kept from the document it came from.
    double discountPercent = 0;
    QString qty;
    QString price;  // the unit price, or the unit cost
    QString discount;
};

// The header's entries every document has.
struct DocHead {
    std::optional<rest::PartyRef> party;
    std::optional<std::int64_t> warehouseId;
    QDateTime documentDate;  // invalid: today
    std::optional<QDateTime> dueDate;
    QString reference;
    QString notes;
    QString discountPercent;
    QString discountAmount;
    bool pricesIncludeTax = false;
};

class DocFormPage;

// What a load brings: the header and the lines, and what the declaration keeps of its own
// (option lists, the invoice of a return), applied to the page before the form is built.
struct DocLoaded {
    DocHead head;
    std::vector<DocLine> lines;
    std::function<void(DocFormPage &)> apply;
};

// A column of a line card: a number field.
struct DocLineColumn {
    QString name;  // the field's object name
    QString label;
    QString DocLine::*text = nullptr;
    std::string key;  // its body key under the line ("lines.<i>.<key>"), where its errors show
    QString hint;     // the placeholder
    // What is said under the field while it holds the text (empty: nothing until the save).
    std::function<QString(const QString &text)> refusal;
};

// Where a part of the declaration goes: above the header, in the header after the party, after
// the warehouse or after the dates, or as a section of its own after the header.
enum class DocSlot { banner, afterParty, afterWarehouse, afterDates, section };

struct DocPart {
    DocSlot slot = DocSlot::section;
    // Makes the part's widget each time the form is built (after a load).
    std::function<QWidget *(DocFormPage &)> make;
};

struct DocFormTexts {
    QString headerSection;
    QString warehouse, date, dueDate, reference;
    QString linesCaption;  // "{n}": the number of lines
    QString addItem, removeLine, baseUnit, unit;
    QString originalDiscount;  // "{p}": a line's kept percent (empty: not shown)
    QString discountSection, discountPercent, discountAmount, pricesIncludeTax, notes;
    QString estimateSection, subtotal, discount, net, estimateNote;
    QString saveDraft, saveAndPost;
    QString draftSaved, posted;
    QString saveFailed;   // a failed save the server said nothing of
    QString postRefused;  // "{id}" the draft's id, "{e}" the refusal
    QString postFailed;   // a failed post the server said nothing of
    QString creditTitle, creditQuestion, creditConfirm;
};

struct DocFormDecl {
    PageDecl page;         // its title, object name, lock text and the right to make or edit
    QString formName;      // the scrolling form's object name
    PartyField::Kind partyRole = PartyField::Kind::customer;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<InventoryApi> inventory;
    std::optional<std::int64_t> id;  // an edited document
    DocFormTexts texts;
    bool dueDate = true;
    QString referenceName = QStringLiteral("reference");
    std::string referenceKey = "reference";
    int notesLimit = 255;
    std::vector<DocLineColumn> columns;
    // A line made from an invoice line keeps the invoice line's unit.
    bool lockOriginUnits = false;
    // Whether the party may be cleared (a cash customer); else a cleared field keeps the last.
    bool partyOptional = false;
    std::vector<DocPart> parts;
    std::string postPermission;
    // The right to post over the customer's credit limit (empty: no override).
    std::string creditOverridePermission;

    std::function<QCoro::Task<DocLoaded>()> load;
    // What the party field is given besides its value (whether it is enabled, what its sheet offers).
    std::function<void(DocFormPage &, PartyFieldSetup &)> partySetup;
    std::function<void(DocFormPage &)> partyChosen;
    // A new line of the item; the text of a quantity with one more.
    std::function<DocLine(const DocFormPage &, rest::Item)> newLine;
    std::function<QString(const QString &)> oneMore;
    // Asks for a line's price after its unit changed, or when a new line has none.
    std::function<void(DocFormPage &, const std::shared_ptr<DocLine> &)> priceLine;
    std::function<double(const DocLine &)> lineTotal;
    std::function<TradeEstimate(const DocFormPage &)> estimate;
    // The first fault of what the form holds before a save (posting or not), as its message.
    std::function<std::optional<QString>(const DocFormPage &, bool post)> check;
    // Stores the draft (a new one, or the existing one) with the submission's key: its id.
    std::function<QCoro::Task<std::int64_t>(const DocFormPage &, std::optional<std::int64_t> existing, QString key)> store;
    // The post of the stored draft, with the idempotency key of the person's post (kept over the
    // retries of a post whose answer was lost).
    std::function<QCoro::Task<void>(std::int64_t id, bool creditOverride, QString key)> post;
    // Where a form that lies over no page goes after a save that closes it (none: it stays);
    // over the page that opened it, the form closes with `true` for that page.
    std::function<void()> saved;
};

class DocFormPage : public Page {
    Q_OBJECT
public:
    DocFormPage(DocFormDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    const DocFormDecl &docDecl() const { return _doc; }
    bool isEdit() const { return _doc.id.has_value(); }
    const DocHead &head() const { return _head; }
    const std::vector<std::shared_ptr<DocLine>> &lines() const { return _lines; }
    const std::optional<rest::PartyRef> &party() const { return _head.party; }
    std::optional<std::int64_t> warehouseId() const { return _head.warehouseId; }
    std::optional<std::int64_t> savedId() const { return _savedId; }
    bool saving() const { return _saving; }
    // The key of the submission under way (empty between submissions).
    const QString &submissionKey() const { return _submissionKey.current(); }

    // The form's widgets, for the tests that use it as a person does.
    PartyField *partyField() const { return _partyField; }
    QPushButton *addItemButton() const { return _addItem; }
    SubmitButton *draftButton() const { return _draft; }
    SubmitButton *postButton() const { return _postButton; }  // null without the post right
    QWidget *lineCard(int index) const;
    QLineEdit *lineField(int index, const char *which) const;  // by the column's name
    QLabel *lineTotalLabel(int index) const;
    QComboBox *lineUnit(int index) const;  // null when the item has no units
    // The note under a line's field, by its body key ("qty", "unit_cost", "item_unit_id").
    QLabel *lineNote(int index, const std::string &key) const;
    // The note under a header field, by its body key.
    QLabel *headNote(const std::string &key) const { return _headNotes.line(key); }
    QLineEdit *field(const char *name) const;  // by object name
    QComboBox *combo(const char *name) const;
    QLabel *estimateLabel(const char *name) const;  // "subtotal", "discount", "net"
    QWidget *estimateDiscountRow() const { return _discountRow; }
    // The form under the scroll (null before the load).
    QWidget *formBody() const { return _form; }

    // What the party field and the item sheet hand to the form.
    void chooseParty(std::optional<rest::PartyRef> party);
    void addItem(rest::Item item);
    void removeLine(int index);
    // The switch follows (a price list's choice).
    void setPricesIncludeTax(bool on);
    // A line's price, from the server: shown in its field.
    void setLinePrice(const std::shared_ptr<DocLine> &line, const QString &price);
    void refreshEstimate();
    // Runs the save, posting when asked (the buttons and Ctrl+S).
    void submit(bool post);

private:
    void _load();
    void _build();
    QWidget *_headerCard();
    QWidget *_linesSection();
    QWidget *_discountCard();
    QWidget *_estimateCard();
    void _addParts(QVBoxLayout *column, DocSlot slot);
    QCoro::Task<void> _save(bool post);
    // A post's end: posted, or not with what the refusal says (none when the person chose not
    // to post over the credit limit).
    struct PostEnd {
        bool posted = false;
        std::optional<QString> refusal;
    };
    QCoro::Task<PostEnd> _post(std::int64_t id);
    void _rebuildLines();
    void _refreshNotes();
    void _setSaving(bool on);
    QWidget *_lineWidget(const std::shared_ptr<DocLine> &line, int index);

    DocFormDecl _doc;
    DocHead _head;
    std::vector<std::shared_ptr<DocLine>> _lines;
    // The server's field errors of the last refused save, by body key; a line's move with it.
    std::map<std::string, QString> _serverErrors;
    std::optional<std::int64_t> _savedId;
    SubmissionKey _submissionKey;
    // The post of the stored draft: kept while a post's outcome is unknown.
    ActionKey _postKey;
    bool _saving = false;

    QWidget *_form = nullptr;
    PartyField *_partyField = nullptr;
    QVBoxLayout *_linesBox = nullptr;
    QLabel *_linesCaption = nullptr;
    QPushButton *_addItem = nullptr;
    SubmitButton *_draft = nullptr;
    SubmitButton *_postButton = nullptr;
    QCheckBox *_taxSwitch = nullptr;
    QLabel *_subtotalLabel = nullptr;
    QLabel *_discountLabel = nullptr;
    QWidget *_discountRow = nullptr;
    QLabel *_netLabel = nullptr;
    std::vector<QWidget *> _lineCards;
    FieldNotes _headNotes;
    FieldNotes _lineNotes;
};

}  // namespace kelu
