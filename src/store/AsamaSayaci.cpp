/*
 * Keeps a stage's two counters, signals only real changes, and computes the percentage in
 * integers.
 */
#include "store/AsamaSayaci.h"

#include <algorithm>

void AsamaSayaci::setMaximum(int maximum)
{
    if (maximum_ == maximum)
        return;
    maximum_ = maximum;
    emit changed();
}

void AsamaSayaci::setPosition(int position)
{
    if (position_ == position)
        return;
    position_ = position;
    emit changed();
}

int AsamaSayaci::percent() const
{
    const qint64 pay = qint64(std::max(position_, 0)) * 100;
    const qint64 payda = std::max(maximum_, 1);
    qint64 bolum = pay / payda;
    // Doubling the remainder detects the half exactly: 1 of 8 gives 12 rest 4, a tie, so 12 stays.
    const qint64 kalan2 = (pay % payda) * 2;
    if (kalan2 > payda || (kalan2 == payda && bolum % 2 == 1))
        ++bolum;
    return int(std::min<qint64>(bolum, 100));
}
