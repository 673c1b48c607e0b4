/*
 * chipmodelcases.h - the configurations one run of the model goes through. The test
 * writes their table: each entry is the check of one configuration's driver.
 */
#ifndef CHIPMODELCASES_H
#define CHIPMODELCASES_H

typedef struct {
    const char *name;
    void (*check)(void);
} chipmodel_case_t;

extern const chipmodel_case_t chipmodel_cases[];
extern const unsigned chipmodel_case_count;

#endif /* CHIPMODELCASES_H */
