#include "ui/controls/Codec.h"

#include "core/Cp1250.h"
#include "core/Errors.h"

#include <QFile>
#include <QLineEdit>

namespace {

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

QString ToUi(std::string_view cp1250) {
    const std::u16string text = velmar::Cp1250Decode(cp1250);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<velmar::Bytes> FromUi(const QString& text) {
    return velmar::Cp1250Encode(View(text));
}

velmar::Bytes FromUiOrThrow(const QString& text) {
    if (auto bytes = FromUi(text))
        return *bytes;
    throw velmar::Error("Text obsahuje znak, který nelze uložit v kódové stránce 1250.");
}

velmar::Bytes FromUiLossy(const QString& text) {
    std::u16string held;
    held.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text)
        held.push_back(velmar::Cp1250CanEncode(ch.unicode()) ? ch.unicode() : u'?');
    return velmar::Cp1250Encode(held).value_or(velmar::Bytes());
}

QString FileNameToUi(const std::string& nativeName) {
    return QFile::decodeName(
        QByteArray(nativeName.data(), static_cast<qsizetype>(nativeName.size())));
}

std::string FileNameFromUi(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

bool IsCp1250Line(const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\r' || c == u'\n' || c == u'\0' || !velmar::Cp1250CanEncode(c))
            return false;
    }
    return true;
}

Cp1250Validator::Cp1250Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Cp1250Validator::validate(QString& input, int& /*pos*/) const {
    return IsCp1250Line(input) ? Acceptable : Invalid;
}

void InstallCp1250Filter(QLineEdit* edit) {
    edit->setValidator(new Cp1250Validator(edit));
}
