#include "ui/list_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace kdr {

namespace {

// The widths of a grid's columns as given (or fitted to their texts) and the columns that share
// the width beyond them, in proportion to their own widths.
class ColumnStretch : public QObject {
public:
    ColumnStretch(QTableView* grid, std::vector<int> widths, std::vector<int> stretch)
        : QObject(grid), m_grid(grid), m_given(widths), m_base(std::move(widths)),
          m_user(m_base.size(), 0), m_stretch(std::move(stretch)) {
        setObjectName(kName);
        grid->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) { UserResized(column, width); });
    }

    static constexpr const char* kName = "ColumnStretch";

    void FitToTexts() {
        for (int column : m_stretch) {
            const std::size_t c = static_cast<std::size_t>(column);
            // The grid's own measure of the column's texts.
            m_adjusting = true;
            m_grid->resizeColumnToContents(column);
            m_adjusting = false;
            m_base[c] = std::max({m_given[c], m_user[c], m_grid->columnWidth(column)});
        }
        Fit();
    }

    void Fit() {
        int fixed = 0, stretching = 0;
        std::vector<int> growing;
        for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c))
                continue;
            const bool grows = std::find(m_stretch.begin(), m_stretch.end(), c) != m_stretch.end();
            // The column the user sized last keeps that size; the others share the rest.
            if (grows && c != m_lastSized) {
                growing.push_back(c);
                stretching += m_base[static_cast<std::size_t>(c)];
            } else {
                fixed += c < static_cast<int>(m_base.size()) ? m_base[static_cast<std::size_t>(c)]
                                                             : m_grid->columnWidth(c);
            }
        }
        const int room = m_grid->viewport()->width() - fixed;
        int spare = std::max(0, room - stretching);
        m_adjusting = true;
        for (std::size_t k = 0; k < growing.size(); ++k) {
            const int column = growing[k];
            const int base = m_base[static_cast<std::size_t>(column)];
            const int share = k + 1 == growing.size() || stretching == 0
                                  ? spare
                                  : static_cast<int>(static_cast<long long>(spare) * base /
                                                     std::max(1, stretching));
            stretching -= base;
            spare -= share;
            m_grid->setColumnWidth(column, base + share);
        }
        m_adjusting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // A width set from outside (the user dragging a heading's edge): the column keeps it.
    void UserResized(int column, int width) {
        if (m_adjusting || column < 0 || column >= static_cast<int>(m_base.size()))
            return;
        m_base[static_cast<std::size_t>(column)] = width;
        m_user[static_cast<std::size_t>(column)] = width;
        m_lastSized = column;
        Fit();
    }

    QTableView* m_grid;
    const std::vector<int> m_given;
    std::vector<int> m_base;
    std::vector<int> m_user;  // widths the user gave, 0 for none
    std::vector<int> m_stretch;
    int m_lastSized = -1;
    bool m_adjusting = false;
};

// The grid's heading row, its texts those of the window's heading labels (which the translation
// sets), so that the user can drag a column's edge to resize it.
class LabelHeader : public QHeaderView {
public:
    explicit LabelHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    std::vector<std::vector<const QLabel*>> headings;

    QString Text(int logical) const {
        if (logical < 0 || logical >= static_cast<int>(headings.size()))
            return {};
        QStringList lines;
        for (const QLabel* label : headings[static_cast<std::size_t>(logical)])
            lines << label->text();
        return lines.join('\n');
    }

    QSize sizeHint() const override {
        int lines = 1;
        for (const auto& column : headings)
            lines = std::max(lines, static_cast<int>(column.size()));
        QSize size = QHeaderView::sizeHint();
        size.setHeight(lines * fontMetrics().height() + 6);
        return size;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QString text = Text(logicalIndexAt(help->pos())).replace('\n', ' ');
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QHeaderView::event(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logical;
        // A narrow column's heading ends in "…"; its tip and a wider column show it whole.
        QStringList lines = Text(logical).split('\n');
        const int room = rect.width() - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        for (QString& line : lines)
            line = fontMetrics().elidedText(line, Qt::ElideRight, std::max(room, 1));
        option.text = lines.join('\n');
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }
};

}  // namespace

QTableView* NewListGrid(const char* name, QAbstractItemModel* model,
                        std::initializer_list<int> widths, int rowHeight, QWidget* parent,
                        std::initializer_list<int> stretch) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setHorizontalHeader(new LabelHeader(grid));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Sizes set by the window keep a grid of many thousand rows fast: nothing is measured while
    // it scrolls.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    int column = 0, total = 0;
    for (int width : widths) {
        grid->setColumnWidth(column++, width);
        total += width;
    }
    // At least as wide as its columns and a scroll bar: the columns keep their widths.
    const int width =
        total + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setMinimumWidth(width);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    new ColumnStretch(grid, std::vector<int>(widths), std::vector<int>(stretch));
    return grid;
}

void ShowHeadings(QTableView* grid, std::vector<std::vector<const QLabel*>> headings) {
    auto* header = dynamic_cast<LabelHeader*>(grid->horizontalHeader());
    if (header == nullptr)
        return;
    header->headings = std::move(headings);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(header->sizeHint().height());
    header->show();
    header->viewport()->update();
}

void FitColumnsToTexts(QTableView* grid) {
    if (auto* fit = grid->findChild<QObject*>(ColumnStretch::kName, Qt::FindDirectChildrenOnly))
        static_cast<ColumnStretch*>(fit)->FitToTexts();
}

}  // namespace kdr
