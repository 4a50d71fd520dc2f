// Emoji shortcode rule: placeholder until the extension rules land.
export function emojiExtension() {
  return { extensions: [] };
}
