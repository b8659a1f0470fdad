// Layout tables of the five windows.
#include "forms/Catalogue.h"

namespace forms {

QString ControlLayout::key() const
{
    return index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
}

QRect ControlLayout::pixelRect() const
{
    if (kind == ControlKind::Line)
        return QRect(QPoint(Px(a), Px(b)), QPoint(Px(c), Px(d)));
    return QRect(Px(a), Px(b), Px(c), Px(d));
}

namespace {

const FontStyle kDefault{};

FontStyle Gothic(double points, bool underline = false)
{
    return FontStyle{FontFace::PGothic, points, false, false, underline};
}

FontStyle MinchoBoldItalic(double points)
{
    return FontStyle{FontFace::PMincho, points, true, true, false};
}

ControlLayout Label(QString name, int index, QString text, int l, int t, int w, int h, FontStyle font, unsigned flags, int tab)
{
    ControlLayout s;
    s.name = std::move(name);
    s.index = index;
    s.kind = ControlKind::Label;
    s.text = std::move(text);
    s.a = l, s.b = t, s.c = w, s.d = h;
    s.font = font;
    s.flags = flags;
    s.tabIndex = tab;
    return s;
}

ControlLayout Button(QString name, QString text, int l, int t, int w, int h, unsigned flags, int tab)
{
    ControlLayout s = Label(std::move(name), -1, std::move(text), l, t, w, h, kDefault, flags, tab);
    s.kind = ControlKind::CommandButton;
    return s;
}

// A decorative rectangle, laid behind every other control of its window.
ControlLayout Shape(int l, int t, int w, int h, std::optional<QColor> fill, int outlinePx)
{
    ControlLayout s = Label(QStringLiteral("Shape1"), -1, {}, l, t, w, h, kDefault, 0, -1);
    s.kind = ControlKind::Shape;
    s.fill = fill;
    s.lineWidthPx = outlinePx;
    return s;
}

WindowLayout Window(QString name, QString caption, int widthTwips, int heightTwips, Frame frame)
{
    WindowLayout w;
    w.name = std::move(name);
    w.caption = std::move(caption);
    w.clientWidthTwips = widthTwips;
    w.clientHeightTwips = heightTwips;
    w.frame = frame;
    return w;
}

WindowLayout MakeTitleWindow()
{
    WindowLayout w = Window(QStringLiteral("frmIndex"), QStringLiteral("QUADRIX"), 5595, 3075, Frame::FixedSingle);
    w.controls = {
        Shape(0, 0, 5895, 3375, QColor(0, 255, 255), 4),
        Label(QStringLiteral("Label1"), -1, QStringLiteral("QUADRIX"), 1140, 240, 3405, 720, Gothic(36), 0, 0),
        Button(QStringLiteral("cmdStart"), QStringLiteral("START!!"), 1560, 1200, 2535, 435, 0, 1),
        Label(QStringLiteral("Label2"), -1, maker::TitleNotice, 3960, 2820, 1485, 180, kDefault, Transparent, 2),
        Button(QStringLiteral("cmdRecord"), QStringLiteral("成績"), 1560, 1740, 2535, 435, 0, 3),
        Button(QStringLiteral("cmdVersion"), QStringLiteral("バージョン情報"), 1560, 2280, 2535, 435, 0, 4),
    };
    return w;
}

WindowLayout MakeGameWindow()
{
    WindowLayout w = Window(QStringLiteral("frmGame"), QStringLiteral("QUADRIX"), 5190, 2280, Frame::FixedSingle);
    w.keyPreview = true;
    w.controls.push_back(Shape(0, 0, 5235, 2355, QColor(255, 255, 0), 4));
    for (int i = 0; i < 4; ++i)
        w.controls.push_back(Label(QStringLiteral("lblNumber"), i, QStringLiteral("0"), 420 + 1140 * i, 240, 735, 1395,
                                   Gothic(72), Transparent | AppearanceA | HalfWidthDigits, i));
    w.controls.push_back(Button(QStringLiteral("cmdJudg"), QStringLiteral("判定"), 3060, 1860, 1935, 375, DefaultButton, 4));
    w.controls.push_back(Label(QStringLiteral("lblResult"), -1, QStringLiteral("H  :B "), 300, 1800, 1395, 435, Gothic(20.25),
                               Transparent | AppearanceA, 5));
    w.controls.push_back(Label(QStringLiteral("lblCount"), -1, QStringLiteral("現在　回目"), 1800, 2040, 840, 180, kDefault,
                               Transparent | AutoSize, 6));
    ControlLayout timer;
    timer.name = QStringLiteral("tmrCursor");
    timer.kind = ControlKind::Timer;
    w.controls.push_back(timer);
    for (int i = 0; i < 4; ++i) {
        ControlLayout line;
        line.name = QStringLiteral("linCursor");
        line.index = i;
        line.kind = ControlKind::Line;
        line.a = 360 + 1140 * i;
        line.b = 1680;
        line.c = 1200 + 1140 * i;
        line.d = 1680;
        line.lineWidthPx = 5;
        w.controls.push_back(line);
    }
    return w;
}

WindowLayout MakeRecordWindow()
{
    WindowLayout w = Window(QStringLiteral("frmRecord"), QStringLiteral("成績"), 5970, 3660, Frame::FixedDialog);
    w.controls.push_back(Shape(0, 0, 6015, 3675, QColor(0, 255, 0), 4));
    const int placeTabs[] = {4, 7, 8, 9, 10};
    const int nameTabs[] = {1, 2, 3, 5, 6};
    const unsigned rowFlags = Transparent | AutoSize | HalfWidthDigits;
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + 600 * i;
        w.controls.push_back(Label(QStringLiteral("Label1"), i, QString::number(i + 1), 180, top, 270, 525, Gothic(26.25), rowFlags, placeTabs[i]));
        // Names are drawn at full width where they fit, and never past the start of the row's count.
        ControlLayout name = Label(QStringLiteral("lblName"), i, QStringLiteral("###"), 660, top, 810, 525, Gothic(26.25),
                                   Transparent | AutoSize, nameTabs[i]);
        name.fitWidthTwips = 1620 - 660;
        w.controls.push_back(name);
        w.controls.push_back(Label(QStringLiteral("lblScore"), i, QStringLiteral("###回"), 1620, top, 1335, 525, Gothic(26.25), rowFlags, 11 + i));
        w.controls.push_back(Label(QStringLiteral("lblDate"), i, QStringLiteral("##/##/##"), 3060, top, 2160, 525, Gothic(26.25), rowFlags, 16 + i));
    }
    w.controls.push_back(Button(QStringLiteral("cmdClose"), QStringLiteral("閉じる"), 4140, 3300, 1695, 315, 0, 0));
    w.controls.push_back(Button(QStringLiteral("cmdErase"), QStringLiteral("成績初期化"), 2220, 3300, 1635, 315, 0, 21));
    return w;
}

WindowLayout MakeNameDialog()
{
    WindowLayout w = Window(QStringLiteral("frmText"), QStringLiteral("ランクイン"), 4740, 2400, Frame::None);
    w.background = QColor(255, 192, 192);
    // Outline only: the pink window shows inside the frame.
    w.controls.push_back(Shape(60, 60, 4635, 2295, std::nullopt, 6));
    w.controls.push_back(Label(QStringLiteral("Label1"), -1,
                               QStringLiteral("おめでとうございます。ランクインする事ができました。名前を入力してください。（3文字以内）"),
                               240, 180, 4215, 435, kDefault, AppearanceA | WordWrap, 0));
    ControlLayout name = Label(QStringLiteral("txtName"), -1, {}, 1500, 720, 1695, 795, Gothic(36), 0, 1);
    name.kind = ControlKind::TextBox;
    name.maxLength = 3;
    w.controls.push_back(name);
    w.controls.push_back(Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), 1260, 1740, 2355, 435, DefaultButton, 2));
    return w;
}

WindowLayout MakeAboutWindow()
{
    WindowLayout w = Window(QStringLiteral("frmVersion"), QStringLiteral("バージョン情報"), 5715, 2535, Frame::FixedDialog);
    w.centred = false;
    w.controls = {
        Label(QStringLiteral("Label1"), -1, QStringLiteral("バージョン情報"), 1140, 180, 2970, 435, MinchoBoldItalic(21.75), 0, 0),
        Label(QStringLiteral("Label2"), -1, QStringLiteral("QUADRIX simple "), 600, 840, 2655, 315, MinchoBoldItalic(14.25), 0, 1),
        Label(QStringLiteral("Label3"), -1, QStringLiteral("Version 3.0"), 3420, 1140, 1380, 285, Gothic(14.25), AutoSize, 2),
        Label(QStringLiteral("Label4"), -1, maker::AboutNotice, 2820, 2280, 2895, 195, kDefault, 0, 3),
        Label(QStringLiteral("lblMail"), -1, QStringLiteral("Shigi Lab（%1）").arg(maker::MailAddress), 240, 1620, 3870, 240,
              Gothic(9, true), UpArrowCursor, 4),
        Label(QStringLiteral("lblHtml"), -1, QStringLiteral("URL　%1").arg(maker::WebAddress), 240, 1920, 2850, 180,
              Gothic(9, true), AutoSize | UpArrowCursor, 5),
    };
    return w;
}

} // namespace

// Each table is built once, on first use, and kept.
const WindowLayout& TitleWindowLayout() { static const WindowLayout entry = MakeTitleWindow(); return entry; }
const WindowLayout& GameWindowLayout() { static const WindowLayout entry = MakeGameWindow(); return entry; }
const WindowLayout& RecordWindowLayout() { static const WindowLayout entry = MakeRecordWindow(); return entry; }
const WindowLayout& NameDialogLayout() { static const WindowLayout entry = MakeNameDialog(); return entry; }
const WindowLayout& AboutWindowLayout() { static const WindowLayout entry = MakeAboutWindow(); return entry; }

} // namespace forms
