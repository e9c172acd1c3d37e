#pragma once
// The one routine that starts a new job with its defaults; the caller sets SQLDB and Aciklama and
// commits.
class Dataset;
class Saat;

void YeniEkle(Dataset &qIslem, const Saat &saat);
