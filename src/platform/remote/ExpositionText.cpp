// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExpositionText.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

// Returns the first match; parsing refuses a label given twice, so there is at most one.
QString ExpositionSample::label(QByteArrayView name) const
{
    for (const Label& l : labels) {
        if (l.name == name)
            return l.value;
    }
    return {};
}

namespace {
// ASCII letters and underscore only; a colon is accepted for metric names by the caller, never for
// label names.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads one line of a wanted metric; `pos` walks along it. Every method answers false with
// `error` set at the first thing it does not understand.
class LineReader {
public:
    LineReader(QByteArrayView line, const ExpositionLimits& limits)
        : m_line(line)
        , m_limits(limits)
    {
    }

    // `nameEnd` is where the caller found the name to end. Example: in `x {a="b"} 3` the blank
    // before '{' is skipped and the labels read; in `x 3` the position goes back to nameEnd so the
    // blank check below still finds the blank.
    bool read(qsizetype nameEnd, ExpositionSample& sample)
    {
        sample.metric = m_line.first(nameEnd).toByteArray();
        m_pos = nameEnd;
        skipBlanks();
        if (peek() != '{')
            m_pos = nameEnd;
        else if (!readLabels(sample))
            return false;
        // The value must follow a blank, after '}' too: `x{a="b"}3` fails here.
        if (!isBlank(peek()))
            return fail("no blank before the value");
        skipBlanks();
        if (!readValue(sample.value))
            return false;
        skipBlanks();
        // Whatever remains after the value and its blanks must be a millisecond timestamp.
        if (m_pos < m_line.size()) {
            qint64 timestamp = 0;
            if (!readInteger(timestamp))
                return false;
            sample.timestampMs = timestamp;
            skipBlanks();
        }
        if (m_pos < m_line.size())
            return fail("text after the value");
        return true;
    }

    QString error;

private:
    // '\0' stands for the end of the line, so callers compare characters without checking bounds.
    char peek() const { return m_pos < m_line.size() ? m_line[m_pos] : '\0'; }
    void skipBlanks()
    {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos]))
            ++m_pos;
    }
    bool fail(const char* why)
    {
        error = QString::fromLatin1(why);
        return false;
    }

    // Accepts `{}` and a trailing comma: after ',' the loop skips blanks and a '}' closes the
    // list.
    bool readLabels(ExpositionSample& sample)
    {
        ++m_pos; // '{'
        for (;;) {
            skipBlanks();
            if (peek() == '}') {
                ++m_pos;
                return true;
            }
            if (!isNameStart(peek()))
                return fail("a label without a name");
            const qsizetype start = m_pos;
            while (m_pos < m_line.size() && isNameChar(m_line[m_pos]))
                ++m_pos;
            const QByteArrayView name = m_line.sliced(start, m_pos - start);
            for (const auto& l : sample.labels) {
                if (l.name == name)
                    return fail("a label given twice");
            }
            // Checked before the value is read: maxLabels labels pass, the next one fails.
            if (sample.labels.size() >= m_limits.maxLabels)
                return fail("too many labels");
            skipBlanks();
            if (peek() != '=')
                return fail("a label without '='");
            ++m_pos;
            skipBlanks();
            QString value;
            if (!readQuoted(value))
                return false;
            sample.labels.append({name.toByteArray(), value});
            skipBlanks();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            // Anything else after a value, such as a second label with no comma between, fails.
            if (peek() != '}')
                return fail("labels not closed by '}'");
        }
    }

    bool readQuoted(QString& value)
    {
        if (peek() != '"')
            return fail("a label value without quotes");
        ++m_pos;
        QByteArray bytes;
        for (;;) {
            if (m_pos >= m_line.size())
                return fail("a label value without its closing quote");
            const char c = m_line[m_pos++];
            if (c == '"')
                break;
            if (c == '\\') {
                // A backslash at the line's end peeks '\0' and fails as an unknown escape.
                const char e = peek();
                ++m_pos;
                if (e == '\\' || e == '"')
                    bytes.append(e);
                else if (e == 'n')
                    bytes.append('\n');
                else
                    return fail("an unknown escape in a label value");
            } else {
                bytes.append(c);
            }
            // Counted in bytes after escapes and before decoding: a value of exactly maxLabelValue
            // bytes passes, one more fails.
            if (bytes.size() > m_limits.maxLabelValue)
                return fail("a label value too long");
        }
        // The whole value is decoded at once; a stateless decoder carries nothing over from a
        // previous value.
        auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        value = decode(bytes);
        if (decode.hasError())
            return fail("a label value that is not UTF-8");
        return true;
    }

    // Runs to the next blank or the end of the line; empty when the position is already on a blank
    // or at the end.
    QByteArrayView token()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_line.size() && !isBlank(m_line[m_pos]))
            ++m_pos;
        return m_line.sliced(start, m_pos - start);
    }

    // The sign is taken off here, since from_chars does not accept '+'. Example: "+Inf" leaves
    // "Inf" and gives infinity; "--1" leaves "-1", which the check below refuses.
    bool readValue(double& value)
    {
        QByteArrayView t = token();
        bool negative = false;
        if (!t.isEmpty() && (t[0] == '+' || t[0] == '-')) {
            negative = t[0] == '-';
            t = t.sliced(1);
        }
        if (t.isEmpty() || t[0] == '+' || t[0] == '-')
            return fail("a value that is not a number");
        // from_chars reads "NaN", "Inf" and "Infinity" in any case, and no hexadecimal.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        if (end != t.data() + t.size())
            return fail("a value that is not a number");
        // On a range error from_chars leaves `value` untouched, so it is set here from the
        // exponent's sign. Example: "1e999" gives infinity, "1e-999" gives 0.
        if (ec == std::errc::result_out_of_range) {
            // Beyond a double: the exporter means a huge (or vanishing) number.
            qsizetype exponent = t.indexOf('e');
            if (exponent < 0)
                exponent = t.indexOf('E');
            const bool tiny = exponent >= 0 && t.sliced(exponent + 1).startsWith('-');
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        } else if (ec != std::errc()) {
            return fail("a value that is not a number");
        }
        if (negative)
            value = -value;
        return true;
    }

    // A leading '+' is skipped by hand; a '-' is left to from_chars, so negative timestamps pass.
    // A lone "+" fails on begin == end, and a number beyond qint64 fails on its range error.
    bool readInteger(qint64& value)
    {
        const QByteArrayView t = token();
        const char* begin = t.data();
        if (!t.isEmpty() && t[0] == '+')
            ++begin;
        const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
        if (ec != std::errc() || end != t.data() + t.size() || begin == end)
            return fail("a timestamp that is not a whole number");
        return true;
    }

    QByteArrayView m_line;
    const ExpositionLimits& m_limits;
    qsizetype m_pos = 0;
};
} // namespace

// Lines split at '\n', lose a trailing '\r' and leading blanks; lineNumber starts at 1 for
// messages.
ExpositionPage parseExposition(QByteArrayView text, const QList<QByteArrayView>& wanted,
                               const ExpositionLimits& limits)
{
    ExpositionPage page;
    // The size is checked before any line is read, so an oversized page costs no parsing.
    if (text.size() > limits.maxBytes) {
        page.error = QStringLiteral("the page is larger than %1 bytes").arg(limits.maxBytes);
        return page;
    }
    qsizetype lineNumber = 0;
    // Clearing the samples is what keeps a rejected page from returning any of them.
    auto reject = [&](const QString& why) {
        page.samples.clear();
        page.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return page;
    };
    // A last line without '\n' is still read: end falls back to the text's size and start then
    // passes it.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        line = line.sliced(first);
        if (line.isEmpty() || line[0] == '#')
            continue;
        // Metric names may hold colons (recording rules); label names may not.
        if (!isNameStart(line[0]) && line[0] != ':')
            return reject(QStringLiteral("a line without a metric name"));
        qsizetype nameEnd = 1;
        while (nameEnd < line.size() && (isNameChar(line[nameEnd]) || line[nameEnd] == ':'))
            ++nameEnd;
        const QByteArrayView name = line.first(nameEnd);
        bool isWanted = false;
        // Whole-name equality: a wanted name does not match a longer name it is a prefix of.
        for (const QByteArrayView w : wanted)
            isWanted = isWanted || w == name;
        if (!isWanted)
            continue;
        // Counts wanted samples only and is checked before appending: maxSamples samples pass, the
        // next rejects the page.
        if (page.samples.size() >= limits.maxSamples)
            return reject(QStringLiteral("more than %1 samples").arg(limits.maxSamples));
        ExpositionSample sample;
        LineReader reader(line, limits);
        if (!reader.read(nameEnd, sample))
            return reject(reader.error);
        page.samples.append(std::move(sample));
    }
    return page;
}
