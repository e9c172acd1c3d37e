#pragma once
// Which stages one invocation of the run takes, from where the day's run stands: a phase counts as
// complete when its progress has reached its maximum (see AsamaSayaci::complete).
//
// First the backup phase until every job is backed up, else the acknowledgement until every
// archive is uploaded. Then, looked at again after that stage: the upload while the cloud is
// connected, the backups are done and the uploads are not; else the completion once all is
// uploaded.

enum class IlkAsama { Yedekleme, Onay, Yok };
enum class SonrakiAsama { Gonderim, Tamamlama, Yok };

IlkAsama ilkAsama(bool yedekTamam, bool gonderimTamam);
SonrakiAsama sonrakiAsama(bool yedekTamam, bool gonderimTamam, bool bulutAcik);
