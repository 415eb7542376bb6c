// The run-time switches of the speed-ups: the names QUORVEL_WITHOUT takes, and each switch
// reaching what it turns off. The window tests that each speed-up touches run again with it off
// (tests/ui/CMakeLists.txt), so the program looks the same either way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/SpeedUps.h"

namespace quorvel {
namespace {

constexpr unsigned bit(SpeedUp speedUp) { return 1U << static_cast<unsigned>(speedUp); }

TEST(SpeedUps, TheSwitchesTakeTheSpeedUpsByName) {
    struct Case {
        const char* without;
        unsigned off;
        QStringList unknown;
    };
    const std::vector<Case> cases{
        {"", 0, {}},
        {"bevels", bit(SpeedUp::Bevels), {}},
        {"glyphs", bit(SpeedUp::Glyphs), {}},
        {"flags", bit(SpeedUp::Flags), {}},
        {"fontthread", bit(SpeedUp::FontThread), {}},
        {"bevels,glyphs", bit(SpeedUp::Bevels) | bit(SpeedUp::Glyphs), {}},
        {" Flags , FONTTHREAD ", bit(SpeedUp::Flags) | bit(SpeedUp::FontThread), {}},
        {",,glyphs,", bit(SpeedUp::Glyphs), {}},
        {"glyphs,glyphs", bit(SpeedUp::Glyphs), {}},
        {"bevel", 0, {"bevel"}},
        {"bevels glyphs", 0, {"bevels glyphs"}},
        {"flags, fonts ,bevels", bit(SpeedUp::Flags) | bit(SpeedUp::Bevels), {"fonts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.without);
        QStringList unknown;
        EXPECT_EQ(speedUpsTurnedOff(QString::fromLatin1(c.without), &unknown), c.off);
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(SpeedUps, EachNameTurnsOffItsOwnSpeedUpAlone) {
    const SpeedUp all[] = {SpeedUp::Bevels, SpeedUp::Glyphs, SpeedUp::Flags, SpeedUp::FontThread};
    for (const SpeedUp speedUp : all) {
        SCOPED_TRACE(speedUpName(speedUp).toStdString());
        EXPECT_EQ(speedUpsTurnedOff(speedUpName(speedUp)), bit(speedUp));
    }
}

// Records the pictures a paint copies, by their cache keys.
class PictureLog final : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap& pixmap, const QRectF&) override {
        keys.push_back(pixmap.cacheKey());
    }
    void drawImage(const QRectF&, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override {
        keys.push_back(image.cacheKey());
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<qint64> keys;
};

class PictureDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_log; }
    const std::vector<qint64>& keys() const { return m_log.keys; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return 200;
            case PdmHeight:
                return 100;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    mutable PictureLog m_log;
};

// Two keys of one look in one paint: with the bevels kept the second copies the first's picture;
// with QUORVEL_WITHOUT=bevels each is Fusion's drawing of its own (a picture of its own each, or
// none where Fusion draws straight into the window).
TEST(SpeedUps, TwoKeysOfOneLookShareTheirBevelOnlyWhileBevelsAreKept) {
    PictureDevice device;
    {
        QPainter painter(&device);
        for (const int left : {5, 60}) {
            QStyleOptionButton option;
            option.state = QStyle::State_Enabled | QStyle::State_Raised;
            option.palette = QApplication::palette();
            option.rect = QRect(left, 5, 29, 29);
            QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        }
    }
    const std::vector<qint64>& keys = device.keys();
    if (speedUpOn(SpeedUp::Bevels)) {
        ASSERT_EQ(keys.size(), 2U);
        EXPECT_EQ(keys[0], keys[1]);
    } else {
        EXPECT_TRUE(keys.size() < 2 || keys[0] != keys[1]);
    }
}

// The switches this run was started with are those QUORVEL_WITHOUT names.
TEST(SpeedUps, TheRunFollowsQuorvelWithout) {
    const char* value = std::getenv("QUORVEL_WITHOUT");
    const unsigned off = speedUpsTurnedOff(QString::fromLocal8Bit(value ? value : ""));
    for (const SpeedUp speedUp :
         {SpeedUp::Bevels, SpeedUp::Glyphs, SpeedUp::Flags, SpeedUp::FontThread}) {
        SCOPED_TRACE(speedUpName(speedUp).toStdString());
        EXPECT_EQ(speedUpOn(speedUp), (off & bit(speedUp)) == 0);
    }
}

}  // namespace
}  // namespace quorvel
