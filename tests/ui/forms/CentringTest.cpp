// Centred windows are centred by their whole frame, title bar included.
#include "support/WindowTest.h"
#include "ui/forms/FormWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

struct CentreCase {
    const char* name;
    QRect area;
    QSize client;
    QMargins frame;
    QPoint expected;
};

void PrintTo(const CentreCase& c, std::ostream* os)
{
    *os << c.name;
}

class Centring : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centring, FrameIsCentredAndClientSitsInside)
{
    const CentreCase& c = GetParam();
    const QPoint client = forms::CentredClientPosition(c.area, c.client, c.frame);
    EXPECT_EQ(client, c.expected);
    const QRect outer = QRect(client, c.client).marginsAdded(c.frame);
    EXPECT_LE(std::abs((outer.left() - c.area.left()) - (c.area.right() - outer.right())), 1);
    EXPECT_LE(std::abs((outer.top() - c.area.top()) - (c.area.bottom() - outer.bottom())), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Centring,
    ::testing::Values(
        CentreCase{"NoFrame", {0, 0, 1024, 768}, {316, 160}, {}, {354, 304}},
        // A title bar only adds at the top: the client area sits half of it lower than it would alone.
        CentreCase{"TitleBar", {0, 0, 1024, 768}, {373, 205}, {4, 24, 4, 4}, {325, 291}},
        CentreCase{"UnevenSides", {0, 0, 1024, 768}, {398, 244}, {1, 21, 7, 3}, {310, 271}},
        CentreCase{"AreaOffset", {100, 50, 800, 600}, {346, 152}, {4, 24, 4, 4}, {327, 284}}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

// On the screen: whatever frame the platform adds, the frame's middle is the available area's middle.
TEST_F(WindowTest, ShownWindowIsCentredByItsFrame)
{
    forms::FormWindow window(forms::TitleWindowLayout());
    window.centreOnScreen();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ReturnToEventLoop();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_LE((frame.center() - area.center()).manhattanLength(), 1)
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

} // namespace
