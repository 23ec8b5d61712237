#pragma once

#include <QDate>
#include <QString>

class PaymentFormModel;
class QLabel;
class QLineEdit;
class QWidget;

// The fields of the add/edit payment form and what they offer, shared by its sections.
namespace PaymentFormFields {

inline constexpr int kCountChips[] = {1, 2, 3, 6, 9, 10, 12, 24, 36};
inline constexpr int kThresholds[] = {30, 15, 7, 3, 1, 0};
inline constexpr const char* kCurrencies[] = {"TRY", "USD", "EUR", "GBP"};

// Marks fields whose text the form wrote itself: focusing one selects its text, so typing
// replaces "0,00" instead of being appended to it.
inline constexpr char kProgramFilled[] = "programFilled";

// Sets a field's text only when it differs, so the cursor of the field being typed in stays.
void showText(QLineEdit* field, const QString& text);
QLineEdit* numberField(const QString& objectName, const QString& hint, QWidget* parent);
// The line under an amount field: what the form read from it, or why it cannot read it.
QLabel* amountNote(const QString& objectName, QWidget* box);
void showAmountNote(QLineEdit* field, QLabel* note, const PaymentFormModel& model);

QString weekday(QDate date);
QString shortDate(QDate date);

} // namespace PaymentFormFields
