#include "app/ui/locale_collation.h"

#include <QCollator>
#include <QLocale>
#include <memory>

#include "app/ui/qt_text.h"

namespace kdr {

Collation LocaleCollation() {
    auto collator = std::make_shared<QCollator>(QLocale());
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    // Punctuation counts: the sort keys join the fields with "@" and ",", and a name that
    // begins another must sort before it.
    collator->setIgnorePunctuation(false);
    return [collator](std::string_view a, std::string_view b) {
        return collator->compare(ToQt(a), ToQt(b));
    };
}

}  // namespace kdr
