// zuzorazuvir-simge <folder> <size>...: writes the program's face, the tray icon's first frame, as
// <folder>/<size>x<size>/apps/zuzorazuvir.png for the desktop's icon theme. Run at build time.
#include "app/Resimler.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream hata(stderr);
    if (args.size() < 2) {
        hata << "kullanım: zuzorazuvir-simge <klasör> <boyut>..." << Qt::endl;
        return 2;
    }
    // The art is drawn once at its own size; the theme's other sizes are scaled from it.
    const QImage yuz = Resimler::tepsiKaresi(0).pixmap(32, 32).toImage();
    if (yuz.isNull()) {
        hata << "zuzorazuvir-simge: simge çizilemedi" << Qt::endl;
        return 1;
    }
    for (const QString &s : args.mid(1)) {
        bool sayi = false;
        const int boy = s.toInt(&sayi);
        if (!sayi || boy <= 0) {
            hata << "zuzorazuvir-simge: geçersiz boyut: " << s << Qt::endl;
            return 2;
        }
        const QString klasor = QStringLiteral("%1/%2x%2/apps").arg(args[0]).arg(boy);
        const QString dosya = klasor + QStringLiteral("/zuzorazuvir.png");
        const QImage resim = boy == yuz.width() ? yuz
                                                : yuz.scaledToWidth(boy, Qt::SmoothTransformation);
        if (!QDir().mkpath(klasor) || !resim.save(dosya, "PNG")) {
            hata << "zuzorazuvir-simge: yazılamadı: " << dosya << Qt::endl;
            return 1;
        }
    }
    return 0;
}
