// A minimal W3C WebDriver client over fetch. Every request has a timeout, so a driver or program
// that stops answering fails the test instead of hanging it.

export class WebDriverError extends Error {
  constructor(method, path, status, body) {
    const value = body?.value ?? {};
    super(`${method} ${path} -> ${status} ${value.error ?? ''}: ${value.message ?? JSON.stringify(body)}`);
    this.name = 'WebDriverError';
    this.error = value.error;
  }
}

export class WebDriverClient {
  /** @param {string} baseUrl e.g. http://127.0.0.1:4444 */
  constructor(baseUrl) {
    this.baseUrl = baseUrl;
    this.sessionId = null;
  }

  async request(method, path, body, { timeout = 40000 } = {}) {
    let response;
    try {
      response = await fetch(this.baseUrl + path, {
        method,
        headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(timeout),
      });
    } catch (error) {
      const reason = error.name === 'TimeoutError' ? `no answer within ${timeout} ms` : error.message;
      throw new Error(`WebDriver ${method} ${path}: ${reason}`, { cause: error });
    }
    const text = await response.text();
    let parsed = null;
    try {
      parsed = text ? JSON.parse(text) : null;
    } catch {
      parsed = { value: { message: text } };
    }
    if (!response.ok) throw new WebDriverError(method, path, response.status, parsed);
    return parsed?.value;
  }

  /** A command on the current session: session('POST', '/execute/sync', {...}). */
  session(method, path, body, options) {
    if (!this.sessionId) throw new Error('no WebDriver session');
    return this.request(method, `/session/${this.sessionId}${path}`, body, options);
  }

  async newSession(capabilities, { timeout }) {
    const value = await this.request('POST', '/session', { capabilities }, { timeout });
    this.sessionId = value.sessionId;
    return value;
  }

  async deleteSession({ timeout = 15000 } = {}) {
    if (!this.sessionId) return;
    const id = this.sessionId;
    this.sessionId = null;
    await this.request('DELETE', `/session/${id}`, undefined, { timeout });
  }
}
