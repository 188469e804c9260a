// The page side of FetchUploadTransport (FetchUploadTransport.h). Linked with --js-library.
//
// Each request is a fetch the page keeps by number until the game has read its answer; the
// game asks once a frame. Nothing here logs the address or the body (which holds the API key).
mergeInto(LibraryManager.library, {
  $CorvaneUploads: {
    next: 1,
    requests: {},
    // What the game may read of an answer's body: the policy looks at a 400's list of events.
    maxBodyChars: 65536,
  },

  corvane_upload_start__deps: ['$CorvaneUploads'],
  corvane_upload_start: function(url, body, timeoutMs) {
    var id = CorvaneUploads.next++;
    var request = { finished: false, status: 0, problem: '', body: '', retryAfter: '', controller: null, timer: null };
    CorvaneUploads.requests[id] = request;
    function finish(status, problem) {
      if (request.finished) return;
      request.finished = true;
      request.status = status;
      request.problem = problem;
      clearTimeout(request.timer);
    }
    var timedOut = false;
    try {
      request.controller = typeof AbortController === 'function' ? new AbortController() : null;
      request.timer = setTimeout(function() {
        timedOut = true;
        if (request.controller) request.controller.abort();
        finish(0, 'no answer within ' + Math.round(timeoutMs / 1000) + ' s');
      }, timeoutMs);
      fetch(UTF8ToString(url), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: UTF8ToString(body),
        redirect: 'manual',       // a redirect is an answer for the policy, never followed
        credentials: 'omit',      // no cookies
        referrerPolicy: 'no-referrer',
        cache: 'no-store',
        mode: 'cors',
        signal: request.controller ? request.controller.signal : undefined,
      }).then(function(response) {
        if (response.type === 'opaqueredirect') {
          // The browser keeps a redirect's own status from the page: any 3xx reads the same.
          finish(300, '');
          return;
        }
        request.retryAfter = response.headers.get('Retry-After') || '';
        return response.text().then(function(text) {
          request.body = text.length > CorvaneUploads.maxBodyChars ? text.slice(0, CorvaneUploads.maxBodyChars) : text;
          finish(response.status, '');
        }, function() {
          finish(response.status, '');
        });
      }).catch(function(error) {
        // The browser says no more than that (a refused connection, a reset, a CORS refusal
        // look the same to the page), and nothing of it names the address.
        finish(0, timedOut ? 'no answer within ' + Math.round(timeoutMs / 1000) + ' s'
                           : (error && error.name === 'AbortError' ? 'abandoned' : 'network error'));
      });
    } catch (e) {
      finish(0, 'the browser refused the request');
    }
    return id;
  },

  corvane_upload_finished__deps: ['$CorvaneUploads'],
  corvane_upload_finished: function(id) {
    var request = CorvaneUploads.requests[id];
    return request && request.finished ? 1 : 0;
  },
  corvane_upload_status__deps: ['$CorvaneUploads'],
  corvane_upload_status: function(id) {
    var request = CorvaneUploads.requests[id];
    return request ? request.status : 0;
  },
  // 0: the problem, 1: the answer's body, 2: its Retry-After; a string the caller frees.
  corvane_upload_text__deps: ['$CorvaneUploads', 'malloc'],
  corvane_upload_text: function(id, which) {
    var request = CorvaneUploads.requests[id];
    if (!request) return 0;
    var text = which === 0 ? request.problem : which === 1 ? request.body : request.retryAfter;
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    if (memory) stringToUTF8(text, memory, size);
    return memory;
  },
  corvane_upload_forget__deps: ['$CorvaneUploads'],
  corvane_upload_forget: function(id) {
    var request = CorvaneUploads.requests[id];
    if (!request) return;
    delete CorvaneUploads.requests[id];
    clearTimeout(request.timer);
    if (!request.finished && request.controller) request.controller.abort();
  },
});
