// Key-down events as the page gets them, for the keymap's tables.

/** A key-down event for "Shift+Tab", "Ctrl++" or ['Ctrl', '+'], as the page would get it. */
export function keyEvent(combination) {
  const names = Array.isArray(combination) ? [...combination] : combination.replace(/\+\+$/, '+plus').split('+');
  let key = names.pop();
  if (!Array.isArray(combination) && key === 'plus') key = '+';
  return {
    key,
    code: key,
    ctrlKey: names.includes('Ctrl'),
    metaKey: names.includes('Meta'),
    shiftKey: names.includes('Shift'),
    altKey: names.includes('Alt'),
    isComposing: false,
    defaultPrevented: false,
    preventDefault() {
      this.defaultPrevented = true;
    },
  };
}
