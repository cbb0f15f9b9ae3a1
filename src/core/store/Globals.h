#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct PopupMenuModel;
class Prompter;

// Small stateless helpers on texts and files that every part of the program
// shares. Text comparisons ignore letter case unless said otherwise.
namespace Globals {

// "true" or "false" in lower case: the form kept in records.
QString boolString(bool value);
// "True" or "False".
QString boolStr(bool value);
// True exactly when the text is "true" in any letter case.
bool stringBool(const QString &text);
bool boolvalue(const QString &text);

// Numbers as text, the same in every locale. Doubles use the shortest text
// that reads back to the same number.
QString Str(double value);
QString Str(qint32 value);
QString Str(float value);

// The number at the start of a text (leading blanks, sign, digits, decimal
// point, exponent); a text that does not start with a number gives 0. Never
// depends on the locale.
double Val(QStringView text);
// As Val, made a 32-bit integer: the fraction is dropped and values beyond the
// range are clamped.
qint32 ValInt(QStringView text);
// Whether the text is a whole number and nothing else as ValInt reads it:
// blanks, an optional sign, one to ten digits, blanks ("12", "-1", "+1",
// " 1"). The empty text, or one with anything else in it, is none.
bool IsWholeNumber(QStringView text);

QString EncloseInString(const QString &text, const QString &delimiter);

// CR -> character 31, the line separator inside a table cell or record field.
QString ConvertCRs(const QString &text);
// Character 31 -> "<BR />".
QString ConvertCRtoBR(const QString &text);
// Removes blanks, CR, LF, TAB and character 3.
QString Strip_All(const QString &text);
// Removes CR, LF, TAB and character 3 (blanks stay).
QString Strip_Returns(const QString &text);
// Collapses runs of blanks and joins lines, dropping one blank after a break.
QString Strip_Whitespace(const QString &text);

// The text split at every delimiter (n delimiters give n + 1 pieces), each
// piece read as a number.
QList<double> SplitToDouble(const QString &text, const QString &delimiter);
QList<qint32> SplitToIntArray(const QString &text, const QString &delimiter);

QStringList ListArray(const PopupMenuModel &menu);

// The file name of a path without its last dot-separated part.
QString nameWithoutExtension(const QString &path);

// Percent-encodes the characters that are unsafe in a query value.
QString ConvertURLencodings(const QString &text);
// Cleans a quoted-printable e-mail body: decodes the punctuation codes and
// removes what is left of the encoding.
QString StripEmailEncodings(const QString &text);
bool IsValidEmail(const QString &text);

// Error codes left by a file operation (0 none, 101 file not found, 32, 100,
// 102-105 the failures below).
int FileErrorCode(const QString &path, int qtFileError);
// False, after a caution message naming the failure and the path, when the
// code is one of the known failures; True otherwise.
bool LastErrorCodeIsValid(int errorCode, const QString &path, Prompter &prompter);

// Deletes everything inside the folder (symbolic links as themselves); the
// folder stays. Returns false when the folder does not exist.
bool DeleteFilesFromFolder(const QString &folder);

} // namespace Globals
