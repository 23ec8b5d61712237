/*
 * Builds and refreshes the widgets that the payment form's sections share: number fields, the note
 * under an amount field, and date texts. A field the form fills through showText carries the
 * kProgramFilled property until the user types, and numberField's textEdited hook then clears it.
 * showAmountNote asks PaymentFormModel whether the text reads as an amount, then styles the field
 * and the note to match.
 */
#include "ui/payment/form/payment_form_fields.h"

#include "ui/payment/form/payment_form_model.h"
#include "ui/payment/payment_display.h"
#include "ui/style/theme_style.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace PaymentFormFields {

void showText(QLineEdit* field, const QString& text) {
    // Equal text also leaves the kProgramFilled flag as it is, so a value the user typed is not
    // marked as written by the form.
    if (field->text() == text)
        return;
    field->setText(text);
    // Only non-empty text is marked; an empty field is left unmarked.
    field->setProperty(kProgramFilled, !text.isEmpty());
}

QLineEdit* numberField(const QString& objectName, const QString& hint, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited fires for user edits only, not for setText, so the flag is dropped as soon as the
    // user types but survives the form's own writes.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field] { field->setProperty(kProgramFilled, false); });
    return field;
}

QLabel* amountNote(const QString& objectName, QWidget* box) {
    auto* note = new QLabel(box);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    Style::setRole(note, Style::Role::understood);
    box->layout()->addWidget(note);
    return note;
}

void showAmountNote(QLineEdit* field, QLabel* note, const PaymentFormModel& model) {
    const bool valid = PaymentFormModel::isAmountTextValid(field->text());
    Style::setInvalid(field, !valid);
    const QString text = model.understoodAmount(field->text());
    note->setText(text);
    note->setVisible(!text.isEmpty());
    const char* role = valid ? Style::Role::understood : Style::Role::errorText;
    // Compares against the note's current role property, so setRole runs only when the role
    // switches between understood and errorText.
    if (note->property("role").toString() != QLatin1String(role))
        Style::setRole(note, role);
}

QString weekday(QDate date) {
    return PaymentDisplay::date(date, QStringLiteral("dddd"));
}

QString shortDate(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace PaymentFormFields
