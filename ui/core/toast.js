// Self-dismissing notifications in the lower right corner.

export const MAX_VISIBLE_TOASTS = 3;
export const TOAST_LIFETIME_MS = 3000;
export const TOAST_LEAVE_MS = 220;

const KINDS = new Set(['success', 'error', 'info']);

/** Current notifications, oldest first, including those still leaving. */
const toasts = [];
const lifeTimers = new Map();
let container = null;

function ensureContainer() {
  if (container?.isConnected) return container;
  container = document.createElement('div');
  container.id = 'toast-container';
  (document.getElementById('app') ?? document.body).appendChild(container);
  return container;
}

function isLeaving(toast) {
  return toast.dataset.dismissing === '1';
}

/** Shows `message` as plain text; kinds other than "success" and "error" show as "info". */
export function showToast(message, kind = 'info') {
  const shownKind = KINDS.has(kind) ? kind : 'info';
  const toast = document.createElement('div');
  toast.className = `toast toast-${shownKind}`;
  toast.setAttribute('role', 'status');
  toast.setAttribute('aria-live', 'polite');
  toast.textContent = message == null ? '' : String(message);
  ensureContainer().appendChild(toast);
  toasts.push(toast);

  let showing = toasts.filter((t) => !isLeaving(t));
  while (showing.length > MAX_VISIBLE_TOASTS) {
    dismissToast(showing.shift());
  }

  requestAnimationFrame(() => toast.classList.add('toast-show'));
  lifeTimers.set(
    toast,
    setTimeout(() => dismissToast(toast), TOAST_LIFETIME_MS),
  );
}

/** Starts a notification's departure; one already leaving is left alone. */
export function dismissToast(toast) {
  if (!toast || isLeaving(toast)) return;
  toast.dataset.dismissing = '1';
  toast.classList.add('toast-leaving');
  clearTimeout(lifeTimers.get(toast));
  lifeTimers.delete(toast);
  setTimeout(() => {
    const index = toasts.indexOf(toast);
    if (index !== -1) toasts.splice(index, 1);
    toast.remove();
  }, TOAST_LEAVE_MS);
}
