// A printer that records what a print job tells it and sends it, where a real one
// would put it on paper: the settings it holds when the job starts (its own
// copies, collation, order) and the text of each page, in the order sent.
#pragma once

#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QTextItem>

#include <climits>

// The printer's engines are members of its own, so no print system is reached, and the paint
// engine writes what is drawn into the print engine's records.
class RecordingPrinter final : public QPrinter
{
public:
    RecordingPrinter() { setEngines(&m_print, &m_paint); }

    // What the printer was told to do with the pages, as it stood at the job's start.
    QVariant atStart(QPrintEngine::PrintEnginePropertyKey key) const { return m_print.atStart.value(key); }
    // The texts drawn on each page, in the order drawn.
    const QList<QStringList>& pages() const { return m_print.pages; }

private:
    class PrintEngine final : public QPrintEngine
    {
    public:
        // Page size, margins and orientation are folded into one QPageLayout, so property() and
        // metric() answer them from a single source. Every other key is stored as given, for
        // begin() to copy.
        void setProperty(PrintEnginePropertyKey key, const QVariant& value) override
        {
            switch (key) {
            case PPK_QPageLayout:
                layout = value.value<QPageLayout>();
                break;
            case PPK_QPageSize:
                layout.setPageSize(value.value<QPageSize>());
                break;
            // The unit is set first so the margins that follow are read in it.
            case PPK_QPageMargins: {
                const auto margins = value.value<QPair<QMarginsF, QPageLayout::Unit>>();
                layout.setUnits(margins.second);
                layout.setMargins(margins.first);
                break;
            }
            case PPK_Orientation:
                layout.setOrientation(QPageLayout::Orientation(value.toInt()));
                break;
            default:
                properties.insert(key, value);
            }
        }
        // The resolution is fixed at 300 and never stored; a key never set gives an invalid
        // QVariant.
        QVariant property(PrintEnginePropertyKey key) const override
        {
            switch (key) {
            case PPK_QPageLayout:
                return QVariant::fromValue(layout);
            case PPK_QPageSize:
                return QVariant::fromValue(layout.pageSize());
            case PPK_Orientation:
                return int(layout.orientation());
            case PPK_Resolution:
                return kResolution;
            default:
                return properties.value(key);
            }
        }
        // Each new page opens an empty list for the texts drawn after it; begin() has already made
        // the first.
        bool newPage() override
        {
            pages.append(QStringList());
            return true;
        }
        bool abort() override { return false; }
        // Sizes come from the layout's paint rectangle at 300 dpi: A4 portrait with no margins is
        // 210 by 297 mm, about 2480 by 3508 pixels. Any metric not listed, the dpi ones among
        // them, is the resolution.
        int metric(QPaintDevice::PaintDeviceMetric metric) const override
        {
            const QRect paint = layout.paintRectPixels(kResolution);
            switch (metric) {
            case QPaintDevice::PdmWidth:
                return paint.width();
            case QPaintDevice::PdmHeight:
                return paint.height();
            case QPaintDevice::PdmWidthMM:
                return qRound(layout.paintRect(QPageLayout::Millimeter).width());
            case QPaintDevice::PdmHeightMM:
                return qRound(layout.paintRect(QPageLayout::Millimeter).height());
            case QPaintDevice::PdmNumColors:
                return INT_MAX;
            case QPaintDevice::PdmDepth:
                return 32;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return kResolution;
            }
        }
        QPrinter::PrinterState printerState() const override { return state; }

        static constexpr int kResolution = 300;
        QPageLayout layout { QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF() };
        QHash<PrintEnginePropertyKey, QVariant> properties;
        QHash<PrintEnginePropertyKey, QVariant> atStart;
        QPrinter::PrinterState state = QPrinter::Idle;
        QList<QStringList> pages;
    };

    class PaintEngine final : public QPaintEngine
    {
    public:
        explicit PaintEngine(PrintEngine& print) : QPaintEngine(AllFeatures), m_print(print) { }

        // Copies the properties as the job starts, so atStart keeps what the job was told even if
        // settings change later, and restarts the pages with one empty page.
        bool begin(QPaintDevice*) override
        {
            m_print.atStart = m_print.properties;
            m_print.state = QPrinter::Active;
            m_print.pages = { QStringList() };
            return true;
        }
        bool end() override
        {
            m_print.state = QPrinter::Idle;
            return true;
        }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        // Only text is recorded, on the last page; pixmaps, paths and polygons are dropped.
        // begin() makes sure a last page exists.
        void drawTextItem(const QPointF&, const QTextItem& text) override
        {
            m_print.pages.last() << text.text();
        }
        Type type() const override { return User; }

    private:
        PrintEngine& m_print;
    };

    PrintEngine m_print;
    // Declared after m_print, so the reference it takes is to an engine already constructed.
    PaintEngine m_paint { m_print };
};
