// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The emblem picture and the icons, loaded from the program's resources the
// way the windows load them.

#include <QImage>
#include <QRect>
#include <QTest>

namespace {

constexpr QRgb White = 0xffffffff;

// What the windows show of the 300 x 360 emblem: the main window its middle
// 249 x 300, the splash the part from (0, 32) of 297 x 305. One pixel of
// slack on the main window's sides allows either rounding of the centring.
const QRect MainView(26, 30, 248, 300);
const QRect SplashView(0, 32, 297, 305);

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(velmar); }

    void emblemIsAPaletteImageOnWhite() {
        const QImage emblem(QStringLiteral(":/velmar/emblem.png"));
        QVERIFY(!emblem.isNull());
        QCOMPARE(emblem.size(), QSize(300, 360));
        QCOMPARE(emblem.format(), QImage::Format_Indexed8);
        QCOMPARE(emblem.colorCount(), 256);
        for (const QPoint corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 359), QPoint(299, 359)})
            QCOMPARE(emblem.pixel(corner), White);
    }

    // Everything that is not background lies where both windows show it,
    // and there is a picture there at all.
    void emblemStaysInsideBothViews() {
        const QImage emblem(QStringLiteral(":/velmar/emblem.png"));
        const QRect visible = MainView.intersected(SplashView);
        int drawn = 0;
        for (int y = 0; y < emblem.height(); ++y) {
            for (int x = 0; x < emblem.width(); ++x) {
                if (emblem.pixel(x, y) == White)
                    continue;
                ++drawn;
                if (!visible.contains(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("drawn pixel at %1,%2 is cut off").arg(x).arg(y)));
            }
        }
        QVERIFY2(drawn > visible.width() * visible.height() / 4, "the emblem is almost empty");
        QVERIFY(emblem.pixel(150, 180) != White);
    }

    void icons_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("icon") << QStringLiteral(":/velmar/icon.png") << 256;
        for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
            const QString path = QStringLiteral(":/velmar/icon-%1.png").arg(size);
            QTest::newRow(qPrintable(path)) << path << size;
        }
    }

    // Square, transparent round the shield, opaque in its middle.
    void icons() {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QImage icon(path);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
};

QTEST_GUILESS_MAIN(TestArtwork)
#include "tst_artwork.moc"
