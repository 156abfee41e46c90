#include "ui/locale_collation.h"

#include <QCollator>
#include <QLocale>
#include <memory>

#include "ui/qt_text.h"

namespace kdr {

namespace {

// A sort compares each text many times: the two texts of a comparison are decoded into
// buffers that keep their storage, so a comparison allocates nothing. The windows sort on
// the interface thread only.
struct LocaleOrder {
    QCollator collator{QLocale()};
    QString a;
    QString b;
};

}  // namespace

Collation LocaleCollation() {
    auto order = std::make_shared<LocaleOrder>();
    order->collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Punctuation counts: the sort keys join the fields with "@" and ",", and a name that
    // begins another must sort before it.
    order->collator.setIgnorePunctuation(false);
    return [order](std::string_view a, std::string_view b) {
        ToQt(a, order->a);
        ToQt(b, order->b);
        return order->collator.compare(QStringView(order->a), QStringView(order->b));
    };
}

}  // namespace kdr
