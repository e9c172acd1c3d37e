#include "store/Dataset.h"

#include "platform/Hata.h"
#include "store/Database.h"
#include "store/Donusum.h"
#include "store/ParolaKoruma.h"

#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {
const QString TarihBicimi = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// What a name sent to a server or written on a line may not hold; a tab too, since it reaches the
// server as it stands.
bool denetimMi(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QVariant bos(const Column &c)
{
    switch (c.type) {
    case ColumnType::Text: return QString();
    case ColumnType::AutoNumber:
    case ColumnType::LongInt: return 0;
    case ColumnType::YesNo: return false;
    case ColumnType::Currency: return qlonglong(0);
    case ColumnType::DateTime: return QDateTime();
    }
    return {};
}

// A column as the user finds it: "Ayarlar penceresinin Log E-Posta alanı"; the setup tool's name
// for it (EPosta=...) is the technician's guide's.
QString alanAdi(const Table &t, const Column &c)
{
    if (c.label.isEmpty() || t.window.isEmpty())
        return QStringLiteral("'%1' alanı").arg(c.name);
    return QStringLiteral("%1 penceresinin %2 alanı").arg(t.window, c.label);
}

Hata alanHatasi(const Table &t, const Column &c, const QString &neden)
{
    return Hata(QStringLiteral("%1: %2").arg(alanAdi(t, c), neden));
}

// The settings file refused a statement: what happened in the user's words, what to check, then
// SQLite's own (English) words.
Hata veritabaniHatasi(const Table &t, const QString &ne, const QString &dosya, const QSqlError &e)
{
    QString kim = t.userName.isEmpty() ? t.name : t.userName;
    kim[0] = kim[0].toUpper();
    return Hata(QStringLiteral("%1 %2: %3 dosyasına yazılamadı. Diskte yer olduğunu, dosyaya yazma izniniz olduğunu ve "
                               "dosyayı başka bir programın açık tutmadığını denetleyin. Teknik ayrıntı: %4")
                    .arg(kim, ne, QDir::toNativeSeparators(dosya), e.text()));
}
} // namespace

Dataset::Dataset(Database &db, const Table &table, QObject *parent)
    : QObject(parent), db_(db), table_(table)
{
}

void Dataset::requireOpen() const
{
    if (state_ == State::Closed)
        throw Hata(QStringLiteral("%1 kayıtları açık değil.").arg(table_.name));
}

void Dataset::setSql(const QString &sql)
{
    close();
    sql_ = sql;
}

void Dataset::close()
{
    const bool wasOpen = state_ != State::Closed;
    state_ = State::Closed;
    rows_.clear();
    pending_ = {};
    modified_.clear();
    current_ = -1;
    eof_ = true;
    if (wasOpen) {
        emit reset();
        emit currentChanged(-1);
    }
}

void Dataset::open()
{
    if (state_ != State::Closed)
        return;
    db_.ensureOpen();
    QSqlQuery q(db_.db());
    q.setForwardOnly(true);
    if (!q.exec(sql_))
        throw Hata(QStringLiteral("Ayar veritabanı okunamadı: %1. Dosyanın bozulmadığını ve okuma izniniz olduğunu "
                                  "denetleyin. Teknik ayrıntı: %2")
                       .arg(QDir::toNativeSeparators(db_.filePath()), q.lastError().text()));
    QList<Row> rows;
    while (q.next())
        rows << readRow(q.record(), int(rows.size()) + 1);
    rows_ = std::move(rows);
    state_ = State::Browse;
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
    emit reset();
    emit currentChanged(current_);
}

void Dataset::requery()
{
    close();
    open();
}

Dataset::Row Dataset::readRow(const QSqlRecord &record, int position) const
{
    Row row;
    row.values.reserve(table_.columns.size());
    for (int i = 0; i < table_.columns.size(); ++i) {
        const Column &c = table_.columns[i];
        const QVariant stored = record.value(c.name);
        if (c.secret && ParolaKoruma::korunmusMu(stored.toString())) {
            try {
                row.values << ParolaKoruma::coz(stored.toString());
            } catch (const ParolaAcilamadi &h) {
                // Both secrets were saved under the same key: both are to be given again.
                QStringList gizliler;
                for (const Column &g : table_.columns)
                    if (g.secret && !g.label.isEmpty())
                        gizliler << g.label;
                row.values << QVariant();
                row.unreadable.insert(i);
                row.unreadableReason = QStringLiteral("%1 penceresinin %2 alanındaki kayıtlı parola açılamadı: %3. %1 "
                                                      "penceresinde %4 alanlarını yeniden girip Kaydet'e basın.")
                                           .arg(table_.window, c.label, h.mesaj(), gizliler.join(QStringLiteral(" ve ")));
            } catch (const Hata &h) {
                row.values << QVariant();
                row.unreadable.insert(i);
                row.unreadableReason = h.mesaj();
            }
        } else {
            row.values << fromStorage(c, stored);
        }
    }
    refuseControls(row, position);
    return row;
}

// A hand-edited file may hold what no window lets in. The value is dropped, so that it can reach
// neither a server nor a line; the row stays, for the user to see and delete.
void Dataset::refuseControls(Row &row, int position) const
{
    for (int i = 0; i < table_.columns.size(); ++i) {
        const Column &c = table_.columns[i];
        if (c.controlAdvice.isEmpty() || row.unreadable.contains(i))
            continue;
        QString gorunen = row.values[i].toString();
        QStringList kodlar;
        for (QChar &ch : gorunen)
            if (denetimMi(ch)) {
                const QString kod = QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QChar(u'0')).toUpper();
                if (!kodlar.contains(kod))
                    kodlar << kod;
                ch = u'?';
            }
        if (kodlar.isEmpty())
            continue;
        QString kim = table_.userName.isEmpty() ? table_.name : table_.userName;
        kim[0] = kim[0].toUpper();
        const int adSirasi = table_.indexOf(table_.rowName);
        QString satirAdi = adSirasi >= 0 ? row.values[adSirasi].toString().trimmed() : QString();
        std::replace_if(satirAdi.begin(), satirAdi.end(), denetimMi, QChar(u'?'));
        row.values[i] = QVariant();
        row.unreadable.insert(i);
        row.unreadableReason = QStringLiteral("%1, %2. satır%3: %4 denetim karakteri içeriyor (%5): %6. %7")
                                   .arg(kim)
                                   .arg(position)
                                   .arg(satirAdi.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(satirAdi),
                                        alanAdi(table_, c), kodlar.join(QStringLiteral(", ")), gorunen, c.controlAdvice);
    }
}

// Moving away from a pending row commits it first, as a data-aware view does.
void Dataset::checkBrowse()
{
    requireOpen();
    if (state_ == State::Insert || state_ == State::Edit)
        post();
}

void Dataset::setCurrent(int row)
{
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(current_);
}

void Dataset::first()
{
    checkBrowse();
    eof_ = rows_.isEmpty();
    setCurrent(rows_.isEmpty() ? -1 : 0);
}

void Dataset::next()
{
    checkBrowse();
    if (current_ + 1 < rows_.size())
        setCurrent(current_ + 1);
    else
        eof_ = true;
}

bool Dataset::eof() const
{
    return state_ == State::Closed || rows_.isEmpty() || eof_;
}

void Dataset::moveTo(int row)
{
    checkBrowse();
    eof_ = rows_.isEmpty();
    setCurrent(rows_.isEmpty() ? -1 : std::clamp(row, 0, int(rows_.size()) - 1));
}

int Dataset::recNo() const
{
    return current_ + 1;
}

int Dataset::recordCount() const
{
    return int(rows_.size());
}

void Dataset::insert()
{
    checkBrowse();
    pending_ = {};
    for (const Column &c : table_.columns)
        pending_.values << (c.type == ColumnType::YesNo ? QVariant(false) : QVariant());
    modified_.clear();
    state_ = State::Insert;
}

void Dataset::edit()
{
    requireOpen();
    if (state_ != State::Browse)
        return;
    if (rows_.isEmpty()) {
        insert();
        return;
    }
    pending_ = rows_[current_];
    modified_.clear();
    state_ = State::Edit;
}

void Dataset::setValue(const QString &column, const QVariant &value)
{
    if (state_ != State::Insert && state_ != State::Edit)
        throw Hata(QStringLiteral("%1 kaydı düzenlenmiyor; '%2' alanı değiştirilemez.").arg(table_.name, column));
    const int i = table_.indexOf(column);
    const Column &c = table_.column(column);
    if (c.type == ColumnType::AutoNumber)
        throw alanHatasi(table_, c, QStringLiteral("otomatik numaradır, değiştirilemez."));
    pending_.values[i] = coerce(c, value);
    pending_.unreadable.remove(i);
    modified_.insert(i);
}

QVariant Dataset::coerce(const Column &c, const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return c.type == ColumnType::YesNo ? QVariant(false) : QVariant();
    bool ok = true;
    switch (c.type) {
    case ColumnType::Text:
        return v.toString();
    case ColumnType::AutoNumber:
    case ColumnType::LongInt: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            throw alanHatasi(table_, c, QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(v.toString()));
        return int(n);
    }
    case ColumnType::YesNo:
        return v.toBool();
    case ColumnType::Currency: {
        if (v.typeId() == QMetaType::QString)
            return paraOku(v.toString());
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            throw alanHatasi(table_, c, QStringLiteral("para değeri kesirli sayı olarak verilemez."));
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw alanHatasi(table_, c, QStringLiteral("'%1' geçerli bir para değeri değil.").arg(v.toString()));
        return n;
    }
    case ColumnType::DateTime: {
        QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!t.isValid())
            throw alanHatasi(table_, c, QStringLiteral("'%1' geçerli bir tarih değil.").arg(v.toString()));
        const QTime s = t.time();
        t.setTime(QTime(s.hour(), s.minute(), s.second()));
        return t;
    }
    }
    return v;
}

void Dataset::validate(const Row &row) const
{
    for (int i : modified_) {
        const Column &c = table_.columns[i];
        if (c.type != ColumnType::Text)
            continue;
        const qsizetype n = row.values[i].toString().size();
        if (n > c.width)
            throw Hata(QStringLiteral("%1 en çok %2 karakter alabilir; verilen değer %3 karakter. Kayıt yazılmadı. %4")
                           .arg(alanAdi(table_, c))
                           .arg(c.width)
                           .arg(n)
                           .arg(c.tooLongAdvice.isEmpty() ? QStringLiteral("Daha kısa bir değer girin.")
                                                          : c.tooLongAdvice));
    }
}

QVariant Dataset::toStorage(const Column &c, const QVariant &v) const
{
    if (c.type == ColumnType::YesNo)
        return v.toBool() ? 1 : 0;
    if (v.isNull())
        return QVariant(v.metaType().isValid() ? v.metaType() : QMetaType::fromType<QString>());
    switch (c.type) {
    case ColumnType::Text: return c.secret ? ParolaKoruma::koru(v.toString()) : v.toString();
    case ColumnType::DateTime: return v.toDateTime().toString(TarihBicimi);
    case ColumnType::Currency: return v.toLongLong();
    default: return v.toInt();
    }
}

QVariant Dataset::fromStorage(const Column &c, const QVariant &v) const
{
    if (c.type == ColumnType::YesNo)
        return v.toInt() != 0;
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case ColumnType::Text: return v.toString();
    case ColumnType::DateTime: return QDateTime::fromString(v.toString(), TarihBicimi);
    case ColumnType::Currency: return v.toLongLong();
    default: return v.toInt();
    }
}

void Dataset::post()
{
    requireOpen();
    if (state_ == State::Browse)
        return;
    validate(pending_);
    if (state_ == State::Insert)
        postInsert();
    else
        postEdit();
    state_ = State::Browse;
    modified_.clear();
    pending_ = {};
}

void Dataset::postInsert()
{
    QStringList names, marks;
    QVariantList values;
    for (int i : modified_) {
        names << table_.columns[i].name;
        marks << QStringLiteral("?");
        values << toStorage(table_.columns[i], pending_.values[i]);
    }
    QSqlQuery q(db_.db());
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_.name)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_.name, names.join(','), marks.join(','));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw veritabaniHatasi(table_, QStringLiteral("kaydedilemedi"), db_.filePath(), q.lastError());
    const QVariant key = q.lastInsertId();
    // Read the new row back, so defaults and the key are exactly what the file holds.
    QSqlQuery r(db_.db());
    r.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table_.name, table_.key));
    r.addBindValue(key);
    if (!r.exec() || !r.next())
        throw Hata(QStringLiteral("%1 tablosuna eklenen kayıt okunamadı (%2).").arg(table_.name, db_.filePath()));
    rows_ << readRow(r.record(), int(rows_.size()) + 1);
    emit rowInserted(int(rows_.size()) - 1);
    eof_ = false;
    setCurrent(int(rows_.size()) - 1);
}

void Dataset::postEdit()
{
    if (modified_.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (int i : modified_) {
        sets << table_.columns[i].name + QStringLiteral(" = ?");
        values << toStorage(table_.columns[i], pending_.values[i]);
    }
    const int keyIndex = table_.indexOf(table_.key);
    QSqlQuery q(db_.db());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table_.name, sets.join(QStringLiteral(", ")), table_.key));
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(rows_[current_].values[keyIndex]);
    if (!q.exec())
        throw veritabaniHatasi(table_, QStringLiteral("kaydedilemedi"), db_.filePath(), q.lastError());
    if (q.numRowsAffected() == 0)
        throw Hata(QStringLiteral("%1 kaydı yazılamadı: kayıt başka bir program tarafından silinmiş (%2).").arg(table_.name, db_.filePath()));
    rows_[current_] = pending_;
    emit rowChanged(current_);
}

void Dataset::cancel()
{
    if (state_ == State::Insert || state_ == State::Edit) {
        state_ = State::Browse;
        pending_ = {};
        modified_.clear();
    }
}

void Dataset::remove()
{
    requireOpen();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (current_ < 0)
        throw Hata(QStringLiteral("%1: silinecek kayıt yok.").arg(table_.name));
    const int keyIndex = table_.indexOf(table_.key);
    QSqlQuery q(db_.db());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table_.name, table_.key));
    q.addBindValue(rows_[current_].values[keyIndex]);
    if (!q.exec())
        throw veritabaniHatasi(table_, QStringLiteral("kaydı silinemedi"), db_.filePath(), q.lastError());
    const int removed = current_;
    rows_.removeAt(removed);
    emit rowRemoved(removed);
    current_ = -2; // force the notice: the row under the cursor is a different one now
    setCurrent(rows_.isEmpty() ? -1 : std::min(removed, int(rows_.size()) - 1));
}

const Dataset::Row *Dataset::currentRow() const
{
    if (state_ == State::Insert || state_ == State::Edit)
        return &pending_;
    if (current_ < 0 || current_ >= rows_.size())
        return nullptr;
    return &rows_[current_];
}

QVariant Dataset::value(const QString &column) const
{
    const int i = table_.indexOf(column);
    const Column &c = table_.column(column);
    const Row *row = currentRow();
    if (!row)
        return bos(c);
    if (row->unreadable.contains(i))
        throw Hata(row->unreadableReason);
    const QVariant &v = row->values[i];
    return v.isNull() ? bos(c) : v;
}

QString Dataset::rowError() const
{
    const Row *row = currentRow();
    return row && !row->unreadable.isEmpty() ? row->unreadableReason : QString();
}

QString Dataset::rowError(int row) const
{
    if (row < 0 || row >= rows_.size() || rows_[row].unreadable.isEmpty())
        return {};
    return rows_[row].unreadableReason;
}

void Dataset::writeByKey(const QVariant &key, const QString &column, const QVariant &value)
{
    requireOpen();
    const int i = table_.indexOf(column);
    if (i < 0)
        throw Hata(QStringLiteral("%1 tablosunda %2 alanı yok.").arg(table_.name, column));
    const Column &c = table_.columns[i];
    const QVariant v = coerce(c, value);
    const int keyIndex = table_.indexOf(table_.key);
    QSqlQuery q(db_.db());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table_.name, c.name, table_.key));
    q.addBindValue(toStorage(c, v));
    q.addBindValue(key);
    if (!q.exec())
        throw veritabaniHatasi(table_, QStringLiteral("kaydedilemedi"), db_.filePath(), q.lastError());
    if (q.numRowsAffected() == 0)
        throw Hata(QStringLiteral("%1 kaydı yazılamadı: kayıt başka bir program tarafından silinmiş (%2).").arg(table_.name, db_.filePath()));
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].values.value(keyIndex) != key)
            continue;
        rows_[row].values[i] = v;
        // An edit under way of this row keeps its own columns and takes this one.
        if (row == current_ && (state_ == State::Edit))
            pending_.values[i] = v;
        emit rowChanged(row);
    }
}

QVariant Dataset::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= table_.columns.size())
        return {};
    if (rows_[row].unreadable.contains(column))
        return {};
    return rows_[row].values[column];
}
