/** What a notification shows for a failure: its message, or the failure itself when it has none. */
export function failureText(failure) {
  const message = failure?.message;
  return message === undefined || message === null ? String(failure) : String(message);
}
