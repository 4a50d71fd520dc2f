// Document statistics for the status bar. Walks the text once without building
// substrings, so a 10 MB document costs milliseconds, not an array of words.

export const WORDS_PER_MINUTE = 200;

// Exactly the web platform's "\s" class: ASCII blanks, then the Unicode spaces.
function isSpace(code) {
  if (code <= 32) return code === 32 || (code >= 9 && code <= 13);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 || code === 0x1680 || (code >= 0x2000 && code <= 0x200a) || code === 0x2028 ||
    code === 0x2029 || code === 0x202f || code === 0x205f || code === 0x3000 || code === 0xfeff
  );
}

/** Runs of non-space characters in the text. */
export function countWords(text) {
  let words = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const space = isSpace(text.charCodeAt(i));
    if (!space && !inWord) words++;
    inWord = !space;
  }
  return words;
}

/** Words, characters (UTF-16 code units), lines and reading time in whole minutes, the words counted already. */
export function statsWithWords(wordCount, charCount, lineCount) {
  return { wordCount, charCount, lineCount, readingTime: Math.max(1, Math.ceil(wordCount / WORDS_PER_MINUTE)) };
}

