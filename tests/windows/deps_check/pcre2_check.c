/* The 8-bit PCRE2 built for Windows, static, with its JIT: compiles a UTF-8
 * pattern with Unicode properties, matches it through the JIT and prints
 * what it found. Ends with 0 when everything matched as it should. */
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <stdio.h>
#include <string.h>

/* Runs one fixed pattern over one fixed UTF-8 subject and compares the whole match and its four
   groups, byte for byte, with the expected texts. A missing JIT does not stop the run: the
   ordinary matcher takes over so that the groups are still printed, but the result then counts as
   wrong. The exit status is 0 only when every check held. */
int main(void) {
    uint32_t jit = 0;
    pcre2_config(PCRE2_CONFIG_JIT, &jit);
    char version[32] = {0};
    pcre2_config(PCRE2_CONFIG_VERSION, version);

    const char* pattern = "^(\\p{L}+)\\s+(\\w+)\\s+v\\s+(\\d+)\\.(\\d+)$";
    const char* subject = "Редактор Scrivelle v 1.2";
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile((PCRE2_SPTR)pattern, PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP, &error,
                                     &offset, NULL);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        printf("compile failed at %zu: %s\n", (size_t)offset, (const char*)message);
        return 1;
    }
    const int jit_compiled = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, NULL);
    /* pcre2_jit_match skips the checks pcre2_match makes and needs a JIT-compiled pattern, so it
       is called only after that compilation returned 0. */
    const int rc = jit_compiled ? pcre2_jit_match(code, (PCRE2_SPTR)subject, strlen(subject), 0, 0, data, NULL)
                                : pcre2_match(code, (PCRE2_SPTR)subject, strlen(subject), 0, 0, data, NULL);
    /* A match returns the highest group set plus one: four groups and the whole match give 5. */
    int ok = rc == 5 && jit && jit_compiled;
    printf("pcre2 %s jit-support=%u jit-compiled=%d groups=%d", version, (unsigned)jit, jit_compiled, rc);
    if (rc > 0) {
        const PCRE2_SIZE* at = pcre2_get_ovector_pointer(data);
        const char* expected[] = {"Редактор Scrivelle v 1.2", "Редактор", "Scrivelle", "1", "2"};
        for (int i = 0; i < rc && i < 5; ++i) {
            /* The offsets come in pairs of start and end, counted in bytes. "Редактор" is 8
               letters but 16 bytes, so group 1 spans 0 to 16 and group 2, after the blank, 17 to
               26. */
            const int length = (int)(at[2 * i + 1] - at[2 * i]);
            printf(" [%.*s]", length, subject + at[2 * i]);
            ok = ok && (size_t)length == strlen(expected[i]) && memcmp(subject + at[2 * i], expected[i], length) == 0;
        }
    }
    printf("\n%s\n", ok ? "PCRE2 OK" : "PCRE2 WRONG");
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return ok ? 0 : 1;
}
