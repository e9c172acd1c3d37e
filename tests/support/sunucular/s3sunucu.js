#!/usr/bin/env node
// S3-compatible server for tests, on 127.0.0.1 over HTTPS: s3rver (the @20minutes fork, which checks
// Signature Version 4; the original s3rver 3.7.1 accepts any secret) from tests/support/s3/,
// installed there by scripts/install-deps. Path-style requests only, one bucket made at start, one
// access key of the test's choosing in place of s3rver's built-in one; unsigned requests and
// signatures for another region are refused, as by S3 and a private bucket. Like the Python servers
// beside it: the port goes to --port-file once listening, one JSON line per request goes to --log,
// and it exits when its standard input closes (the test ended or died).
'use strict';

const fs = require('fs');
const https = require('https');
const path = require('path');

function secenekler(argv) {
  const s = { port: 0, region: 'us-east-1' };
  const adlar = {
    '--port-file': 'portFile', '--log': 'log', '--directory': 'directory', '--bucket': 'bucket',
    '--access-key': 'accessKey', '--secret': 'secret', '--cert': 'cert', '--key': 'key', '--port': 'port',
    '--region': 'region',
  };
  for (let i = 0; i < argv.length; i += 2) {
    const ad = adlar[argv[i]];
    if (!ad || i + 1 >= argv.length)
      throw new Error('unknown or incomplete option: ' + argv[i]);
    s[ad] = argv[i + 1];
  }
  for (const gerekli of ['portFile', 'directory', 'bucket', 'accessKey', 'secret', 'cert', 'key'])
    if (s[gerekli] === undefined)
      throw new Error('missing option for ' + gerekli);
  s.port = Number(s.port);
  return s;
}

function portuYaz(yol, port) {
  // Written under another name and renamed, so a reader never sees half a number.
  fs.writeFileSync(yol + '.yaziliyor', port + '\n');
  fs.renameSync(yol + '.yaziliyor', yol);
}

function gunlukAc(yol) {
  if (!yol)
    return () => {};
  const fd = fs.openSync(yol, 'a');
  return (alanlar) => fs.writeSync(fd, JSON.stringify(alanlar) + '\n');
}

function s3rverYukle() {
  const yer = path.join(__dirname, '..', 's3', 'node_modules', '@20minutes', 's3rver');
  try {
    return [require(yer), require(path.join(yer, 'lib', 'models', 'account'))];
  } catch (e) {
    throw new Error('s3rver is not installed in ' + path.dirname(path.dirname(path.dirname(yer))) +
                    ' (run scripts/install-deps): ' + e.message);
  }
}

function hataYaz(istek, yanit, durum, kod, ileti) {
  const govde = '<?xml version="1.0" encoding="UTF-8"?>\n<Error><Code>' + kod + '</Code><Message>' + ileti +
                '</Message></Error>';
  yanit.writeHead(durum, { 'Content-Type': 'application/xml', 'Content-Length': Buffer.byteLength(govde) });
  yanit.end(istek.method === 'HEAD' ? undefined : govde);
}

// What s3rver leaves unchecked and S3 does not: a request with no signature at all (s3rver knows no
// access rights and would serve anyone; a private bucket refuses), and a signature for another
// region, which S3 refuses before it looks at the signature.
function onDenetim(istek, yanit, bolge) {
  const sorgu = new URL(istek.url, 'https://127.0.0.1').searchParams;
  const yetki = istek.headers.authorization || '';
  if (!yetki && !sorgu.has('X-Amz-Algorithm') && !sorgu.has('Signature')) {
    hataYaz(istek, yanit, 403, 'AccessDenied', 'Access Denied');
    return false;
  }
  const kimlik = /Credential=([^,]*)/.exec(yetki) || [null, sorgu.get('X-Amz-Credential') || ''];
  const kapsam = kimlik[1].split('/');
  if (kapsam.length === 5 && kapsam[2] !== bolge) {
    hataYaz(istek, yanit, 400, 'AuthorizationHeaderMalformed', "The authorization header is malformed; the region '" +
            kapsam[2] + "' is wrong; expecting '" + bolge + "'");
    return false;
  }
  return true;
}

async function main() {
  const s = secenekler(process.argv.slice(2));
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('error', () => process.exit(0));
  process.stdin.resume();

  const [S3rver, AWSAccount] = s3rverYukle();
  // The built-in S3RVER/S3RVER key would let a client with no settings in.
  AWSAccount.DUMMY_ACCOUNT.revokeAccessKey('S3RVER');
  AWSAccount.DUMMY_ACCOUNT.createKeyPair(s.accessKey, s.secret);

  fs.mkdirSync(s.directory, { recursive: true });
  const s3 = new S3rver({
    directory: s.directory,
    silent: true,
    vhostBuckets: false,
    configureBuckets: [{ name: s.bucket }],
  });
  await s3.configureBuckets();

  const yaz = gunlukAc(s.log);
  const isle = s3.callback();
  const sunucu = https.createServer({
    key: fs.readFileSync(s.key),
    cert: fs.readFileSync(s.cert),
    minVersion: 'TLSv1.2',
  }, (istek, yanit) => {
    yanit.on('finish', () => yaz({
      method: istek.method, url: istek.url, status: yanit.statusCode,
      authorization: (istek.headers.authorization || '').split(' ')[0],
      content_sha256: istek.headers['x-amz-content-sha256'] || '',
    }));
    if (onDenetim(istek, yanit, s.region))
      isle(istek, yanit);
  });
  // A client refusing our certificate is an expected event in these tests, not a crash.
  sunucu.on('tlsClientError', (e) => process.stderr.write('TLS: ' + e.message + '\n'));
  sunucu.listen(s.port, '127.0.0.1', () => portuYaz(s.portFile, sunucu.address().port));
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack || e) + '\n');
  process.exit(1);
});
