#pragma once
// What the template reader makes of an element's attributes: numbers, flags, frames, fills, fonts,
// display formats and highlights. Template.cpp reads the elements; TemplateStyles.cpp holds these.
// Internal to the template reader; everyone else uses Template.h.
#include "platform/report/Template.h"

#include <QHash>
#include <QXmlStreamAttributes>

#include <algorithm>

namespace zv::report::reading {

// Objects and bands bigger than this are damaged files, not reports; keeps layout arithmetic finite.
inline constexpr double MaxCoordinate = 1.0e6;
inline constexpr double MaxPaperMm = 10000;
inline constexpr int MaxRowCount = 100000;

inline bool truthy(const QString& text, bool fallback)
{
    if (text.isEmpty())
        return fallback;
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

inline double clampCoordinate(double v)
{
    return std::clamp(v, -MaxCoordinate, MaxCoordinate);
}

class Attributes {
public:
    explicit Attributes(const QXmlStreamAttributes& a)
    {
        for (const auto& x : a)
            values_.insert(x.name().toString().toLower(), x.value().toString());
    }
    QString text(const char* name, const QString& fallback = {}) const
    {
        return values_.value(QString::fromLatin1(name).toLower(), fallback);
    }
    bool has(const char* name) const { return values_.contains(QString::fromLatin1(name).toLower()); }
    double number(const char* name, double fallback = 0) const
    {
        return templateNumber(text(name), fallback);
    }
    bool flag(const char* name, bool fallback) const { return truthy(text(name), fallback); }
    QColor color(const char* name, const QColor& fallback) const
    {
        return has(name) ? templateColor(text(name), fallback) : fallback;
    }
    bool hasPrefix(const QString& prefix) const
    {
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(prefix))
                return true;
        return false;
    }
    // The names of the script events the object hangs on.
    QStringList events() const
    {
        QStringList out;
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(QLatin1String("on")) && it.key().size() > 2 && !it.value().isEmpty())
                out << it.value();
        return out;
    }

private:
    QHash<QString, QString> values_;
};

// A font and its colour, as a page, band or object passes it down to what it holds.
struct FontSpec {
    QFont font;
    QColor color = Qt::black;
};

QRectF geometry(const Attributes& a);
Frame readFrame(const Attributes& a);
Fill readFill(const Attributes& a);
FontSpec defaultFont();
// The object's own font where it has one, else its parent's.
FontSpec readFont(const Attributes& a, const FontSpec& parent);
// Pictures kept inside the template: hexadecimal bytes with a short header before the image itself.
QImage embeddedPicture(const QString& hex);
DisplayFormat readFormat(const Attributes& a, const char* prefix);
Highlight readHighlight(const Attributes& a, const char* prefix);

} // namespace zv::report::reading
