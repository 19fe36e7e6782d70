#include "platform/media/VCardParser.h"

#include <unicode/ucnv.h>
#include <QHash>
#include <optional>

namespace {

// One content line: NAME;PARAM=VALUE;...:VALUE, the group prefix dropped.
struct Property {
    QByteArray name;                       // upper case
    QHash<QByteArray, QByteArray> params;  // keys upper case, the first value of each
    QByteArray value;

    QByteArray param(const QByteArray& key) const { return params.value(key).toUpper(); }
};

bool startsWithBlank(const QByteArray& line) {
    return !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
}

// The index of the ':' that starts the value (a ':' inside a quoted parameter does not), or -1.
qsizetype valueSeparator(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) return i;
    }
    return -1;
}

QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator) {
    QList<QByteArray> parts{QByteArray()};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(QByteArray());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

std::optional<Property> parseProperty(const QByteArray& line) {
    const qsizetype colon = valueSeparator(line);
    if (colon <= 0) return std::nullopt;
    const QList<QByteArray> header = splitOutsideQuotes(line.left(colon), ';');
    Property property;
    const QByteArray name = header.first().trimmed();
    property.name = name.mid(name.lastIndexOf('.') + 1).toUpper();
    for (qsizetype i = 1; i < header.size(); ++i) {
        const QByteArray param = header[i].trimmed();
        const qsizetype equals = param.indexOf('=');
        QByteArray key = equals < 0 ? QByteArray() : param.left(equals).trimmed().toUpper();
        QByteArray value = equals < 0 ? param : param.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.mid(1, value.size() - 2);
        if (key.isEmpty()) {  // a 2.1 bare parameter: an encoding or a type
            const QByteArray upper = value.toUpper();
            const bool encoding =
                upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
            key = encoding ? QByteArray("ENCODING") : QByteArray("TYPE");
        }
        if (!property.params.contains(key)) property.params.insert(key, value);
    }
    property.value = line.mid(colon + 1);
    return property;
}

// How a content line may continue beyond its line break; known once its header (the part
// before the value's ':') is complete.
enum class ValueEncoding { unknown, plain, quotedPrintable, base64 };

// A content line being joined from its physical lines. The header is looked at once, when its
// ':' arrives; continuation lines are appended without reading the line again, so joining is
// linear in the size of the card.
class PendingLine {
public:
    explicit PendingLine(const QByteArray& first) { append(first); }

    void append(const QByteArray& part) {
        text_ += part;
        if (encoding_ == ValueEncoding::unknown) findHeaderEnd();
    }
    void chop(qsizetype n) { text_.chop(n); }

    const QByteArray& text() const { return text_; }
    ValueEncoding encoding() const { return encoding_; }

private:
    void findHeaderEnd() {
        for (; scanned_ < text_.size(); ++scanned_) {
            const char c = text_[scanned_];
            if (c == '"') quoted_ = !quoted_;
            if (c == ':' && !quoted_) {
                encoding_ = encodingOf(text_.left(scanned_ + 1));
                return;
            }
        }
    }

    static ValueEncoding encodingOf(const QByteArray& header) {
        if (header.toUpper().contains("QUOTED-PRINTABLE")) return ValueEncoding::quotedPrintable;
        const std::optional<Property> property = parseProperty(header);
        const bool base64 = property && (property->param("ENCODING") == "BASE64" || property->param("ENCODING") == "B");
        return base64 ? ValueEncoding::base64 : ValueEncoding::plain;
    }

    QByteArray text_;
    ValueEncoding encoding_ = ValueEncoding::unknown;
    qsizetype scanned_ = 0;
    bool quoted_ = false;
};

// Joins folded lines. Version 2.1 keeps the blank that starts a continuation (RFC 822
// unfolding) and lets quoted-printable values continue after a soft break ("=" at the end) and
// base64 values on lines without a leading blank, up to an empty line.
QList<QByteArray> contentLines(const QByteArray& data) {
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    text.replace("\r\n", "\n").replace('\r', '\n');

    QList<QByteArray> lines;
    std::optional<PendingLine> current;
    const auto close = [&] {
        if (current) lines.append(current->text());
        current.reset();
    };
    bool version21 = false;
    for (const QByteArray& line : text.split('\n')) {
        if (current) {
            if (startsWithBlank(line)) {
                current->append(version21 ? line : line.mid(1));
                continue;
            }
            if (current->encoding() == ValueEncoding::quotedPrintable && current->text().endsWith('=')) {
                current->chop(1);
                current->append(line);
                continue;
            }
            if (version21 && current->encoding() == ValueEncoding::base64 && !line.isEmpty() && !line.contains(':')) {
                current->append(line);
                continue;
            }
        }
        if (line.trimmed().isEmpty()) continue;
        close();
        current.emplace(line);
        const QByteArray upper = line.trimmed().toUpper();
        if (upper == "BEGIN:VCARD") version21 = false;
        if (upper == "VERSION:2.1") version21 = true;
    }
    close();
    return lines;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray& value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0) {
            bytes.append(char(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
            i += 2;
        } else {
            bytes.append(value[i]);
        }
    }
    return bytes;
}

// Bytes in the named charset as text; UTF-8 when no charset is named or it is unknown.
QString toUnicode(const QByteArray& bytes, const QByteArray& charset) {
    if (charset.isEmpty() || charset == "UTF-8" || bytes.isEmpty()) return QString::fromUtf8(bytes);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset.constData(), &status);
    if (U_FAILURE(status)) return QString::fromUtf8(bytes);
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) return QString::fromUtf8(bytes);
    text.truncate(length);
    return text;
}

QByteArray decodedBytes(const Property& property) {
    const QByteArray encoding = property.param("ENCODING");
    if (encoding == "QUOTED-PRINTABLE") return decodeQuotedPrintable(property.value);
    if (encoding == "BASE64" || encoding == "B") return QByteArray::fromBase64(property.value);
    return property.value;
}

// Splits text at the separators that are not escaped (none: one part), resolving the escapes of
// each part: "\n" and "\N" are line breaks, any other escaped character stands for itself.
QStringList textComponents(const QString& text, std::optional<QChar> separator = std::nullopt) {
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            parts.last().append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (c == separator) {
            parts.append(QString());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

QString textValue(const Property& property) {
    const QString text = toUnicode(decodedBytes(property), property.param("CHARSET"));
    return textComponents(text).constFirst().trimmed();
}

// The picture embedded in a PHOTO property: base64 data or a data URI; empty for a link.
QByteArray photoData(const Property& property) {
    const QByteArray encoding = property.param("ENCODING");
    if (encoding == "BASE64" || encoding == "B") return decodedBytes(property);
    const QByteArray value = property.value.trimmed();
    if (!value.toLower().startsWith("data:")) return {};
    const qsizetype comma = value.indexOf(',');
    if (comma < 0) return {};
    const QByteArray payload = value.mid(comma + 1);
    return value.left(comma).toLower().endsWith(";base64") ? QByteArray::fromBase64(payload)
                                                           : QByteArray::fromPercentEncoding(payload);
}

// Fills the contact from one property of its card.
void apply(const Property& property, CNContact& contact, QString& formattedName) {
    if (property.name == "N") {
        const QString text = toUnicode(decodedBytes(property), property.param("CHARSET"));
        QStringList parts = textComponents(text, u';');
        parts.resize(5);
        contact.familyName = parts[0].trimmed();
        contact.givenName = parts[1].trimmed();
        contact.middleName = parts[2].trimmed();
        contact.namePrefix = parts[3].trimmed();
        contact.nameSuffix = parts[4].trimmed();
    } else if (property.name == "FN") {
        formattedName = textValue(property);
    } else if (property.name == "UID") {
        contact.identifier = textValue(property);
    } else if (property.name == "TEL") {
        QString number = textValue(property);
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
        if (!number.isEmpty()) contact.phoneNumbers.append(CNPhoneNumber{number});
    } else if (property.name == "EMAIL") {
        const QString address = textValue(property);
        if (!address.isEmpty()) contact.emailAddresses.append(address);
    } else if (property.name == "PHOTO" && contact.thumbnailImageData.isEmpty()) {
        contact.thumbnailImageData = photoData(property);
    }
}

bool hasNameParts(const CNContact& contact) {
    return !(contact.namePrefix.isEmpty() && contact.givenName.isEmpty() && contact.middleName.isEmpty() &&
             contact.familyName.isEmpty() && contact.nameSuffix.isEmpty());
}

}  // namespace

QList<CNContact> parseVCards(const QByteArray& data) {
    QList<CNContact> contacts;
    std::optional<CNContact> card;
    QString formattedName;
    int nested = 0;  // cards embedded in a card (2.1 AGENT) are skipped

    auto finishCard = [&] {
        if (!hasNameParts(*card)) card->givenName = formattedName;
        contacts.append(*card);
        card.reset();
    };

    for (const QByteArray& line : contentLines(data)) {
        const std::optional<Property> property = parseProperty(line);
        if (!property) continue;
        const QByteArray value = property->value.trimmed().toUpper();
        if (property->name == "BEGIN" && value == "VCARD") {
            if (card) {
                ++nested;
            } else {
                card.emplace();
                formattedName.clear();
            }
        } else if (property->name == "END" && value == "VCARD") {
            if (nested > 0) {
                --nested;
            } else if (card) {
                finishCard();
            }
        } else if (card && nested == 0) {
            apply(*property, *card, formattedName);
        }
    }
    if (card) finishCard();
    return contacts;
}
