// Bytes travel to the host as base64: the bridge carries text only.
const CHUNK = 0x8000;

export function encodeBase64(bytes) {
  let binary = '';
  for (let start = 0; start < bytes.length; start += CHUNK) {
    binary += String.fromCharCode.apply(null, bytes.subarray(start, start + CHUNK));
  }
  return btoa(binary);
}
