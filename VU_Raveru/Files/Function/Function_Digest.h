// Digest and Base64 builtins: base64_encode, base64_decode, md5_string_utf8,
// md5_string_unicode, md5_file, sha1_string_utf8, sha1_string_unicode,
// sha1_file.
#pragma once

void Digest_AddBuiltins();
