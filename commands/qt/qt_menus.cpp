/*
 * Builds the command band's buttons and popup menus from the plain tables and gives each widget
 * and action its table name as object name. Those names are the link between the steps: MenuAction
 * searches by them, and AddMenuPictures uses that search to add glyphs to a menu built earlier.
 * OpenPopup places a menu through PopupPoint, which hands Qt's coordinates to PopupPosition.
 */
#include "commands/qt/qt_menus.h"

#include "commands/access_letters.h"
#include "commands/popup_position.h"
#include "resources/pictures.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace scrivelle {

namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A flat button of the command band: the style draws its frame (only while
// the mouse is over it, or while it is down); the glyph and the caption are
// centred together, 4 pixels apart, and move by a pixel while it is down.
class SpeedButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    static constexpr int kSpacing = 4;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // With text and icon emptied the style draws the frame alone; otherwise it would paint its
        // own caption and glyph beneath the ones drawn below.
        opt.text.clear();
        opt.icon = QIcon();
        p.drawComplexControl(QStyle::CC_ToolButton, opt);

        const QPixmap glyph = icon().pixmap(iconSize());
        const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int gap = glyph.isNull() || text().isEmpty() ? 0 : kSpacing;
        const int shift = isDown() ? 1 : 0;
        // With a width of 60, a 16 pixel glyph, the gap of 4 and a 30 pixel caption, the content
        // is 50 wide and starts at 5, the caption at 25; while the button is down both move one
        // pixel right and down.
        const int left = (width() - (glyphSize.width() + gap + textWidth)) / 2 + shift;
        if (!glyph.isNull()) p.drawPixmap(left, (height() - glyphSize.height()) / 2 + shift, glyph);
        const QRect textRect(left + glyphSize.width() + gap, shift, textWidth, height());
        p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                       text(), QPalette::ButtonText);
    }
};

} // namespace

QMenu* BuildPopupMenu(const Menu& table, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(Text(table.name));
    // Indexed in step with table.items, so the loop counts separators too.
    const auto letters = AccessLetters(table);
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        const MenuItem& item = table.items[i];
        QAction* action = item.isSeparator() ? menu->addSeparator() : menu->addAction(QString());
        action->setObjectName(Text(item.name));
        if (item.isSeparator()) continue;
        QString text = Text(MarkAccessLetter(item.caption, letters[i]));
        // Text after a tab is drawn as the shortcut column; no key is bound.
        if (!item.shortcutText.empty()) text += QLatin1Char('\t') + Text(item.shortcutText);
        action->setText(text);
        action->setCheckable(item.checkable);
        action->setChecked(item.checkedAtStart);
        // Set on each action so that an application-wide setting to hide menu icons does not apply
        // here.
        action->setIconVisibleInMenu(true);
    }
    return menu;
}

void AddMenuPictures(QMenu& menu, const Menu& table)
{
    for (const MenuItem& item : table.items) {
        if (item.isSeparator() || item.icon.empty()) continue;
        // An item that the menu lacks is passed over.
        if (QAction* action = MenuAction(menu, item.name)) action->setIcon(QIcon(Glyph(item.icon)));
    }
}

QAction* MenuAction(const QMenu& menu, std::string_view name)
{
    const QString wanted = Text(name);
    for (QAction* a : menu.actions())
        if (a->objectName() == wanted) return a;
    return nullptr;
}

QToolButton* BuildCommandButton(const CommandButton& row, QWidget* band)
{
    auto* button = new SpeedButton(band);
    button->setObjectName(Text(row.name));
    button->setText(Text(row.caption));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click leaves the keyboard focus where it was, for instance in the editor.
    button->setFocusPolicy(Qt::NoFocus);
    const QPixmap glyph = Glyph(row.icon);
    button->setIcon(QIcon(glyph));
    // Taking the glyph's own size keeps it from being shrunk to the style's default icon size.
    if (!glyph.isNull()) button->setIconSize(glyph.size());
    button->setGeometry(row.left, kCommandButtonTop, row.width, kCommandButtonHeight);
    if (!row.toolTip.empty()) button->setToolTip(Text(row.toolTip));
    return button;
}

QPoint PopupPoint(const QWidget& window, const QWidget& button)
{
    const QPoint frame = window.frameGeometry().topLeft();
    // The button's position is relative to its parent, the band. A frame at (100, 50) and a button
    // at (60, 0) give the point (180, 102).
    const ScreenPoint p = PopupPosition({frame.x(), frame.y()}, {button.x(), button.y()});
    return {p.x, p.y};
}

void OpenPopup(QMenu& menu, const QWidget& window, const QWidget& button)
{
    menu.popup(PopupPoint(window, button));
}

} // namespace scrivelle
